/*
 * Keeps the whole replay page as one string: the layout, the styles and a script that draws a
 * trace on a canvas. The script sorts the moves into one track per actor, then render() turns the
 * time T into a frame index and looks up the scene, actors, shots, kills, HUD and transcript by
 * it. Slider, play loop, mouse and address hash change shared values such as T, view and follow,
 * and render() redraws from those. The lookups use binary search, so frames, scenes, moves and HUD
 * entries have to arrive in ascending order.
 */
#include "ViewPage.h"

namespace hedgerow::runner {

// The string is a function-local static, built on the first call and valid until the program ends,
// so returning a reference is enough; a caller has to copy it before putting data in. The marker
// must keep its exact spelling, because it is found by its text. What replaces it becomes the
// value of D, so it has to be a JavaScript expression, and one that holds no closing script tag.
// With the marker left in place D is null, and the first use of D.frames throws, which
// window.onerror shows in the status line.
const std::string& ViewPageHtml() {
  // Raw text with the delimiter PAGE, so quotes and backslashes need no escapes. Moves, shots and
  // kills come in centimetres and are divided by 100; map shapes are used as they are. z grows
  // upwards on screen, hence the minus in toScreen(): on a canvas 800 wide centred on x = 0 at
  // scale 8, x = 10 lands at 480. Yaw 0 points up and 90 to the right. An actor whose first move
  // predates the current scene is left out. Shots stay visible for 0.4 seconds of frames, which is
  // 24 at 60 fps, while kills stay until the scene changes.
  static const std::string page = R"PAGE(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Hedgerow run</title>
<style>
html,body{margin:0;height:100%;background:#111827;color:#e5e7eb;font:13px/1.35 sans-serif;overflow:hidden}
#map{position:absolute;left:0;top:0;cursor:grab;background:#111827}
#side{position:absolute;right:0;top:0;bottom:56px;width:340px;box-sizing:border-box;padding:8px 10px;
  background:#1f2937;display:flex;flex-direction:column;gap:8px;border-left:1px solid #374151}
#hud td{padding:1px 6px 1px 0;vertical-align:top} #hud td:first-child{color:#9ca3af}
#lines{flex:1;overflow-y:auto;font:11px/1.3 monospace;white-space:pre-wrap;background:#111827;padding:4px}
#lines .k{color:#9ca3af}
#bar{position:absolute;left:0;right:0;bottom:0;height:56px;background:#1f2937;border-top:1px solid #374151;
  display:flex;align-items:center;gap:8px;padding:0 10px;box-sizing:border-box}
#bar input[type=range]{flex:1} button,select{background:#374151;color:#e5e7eb;border:1px solid #4b5563;padding:3px 8px}
#legend span{display:inline-block;margin-right:8px} #legend i{display:inline-block;width:9px;height:9px;border-radius:50%;margin-right:3px}
#status{color:#f87171}
</style></head>
<body>
<canvas id="map"></canvas>
<div id="side">
  <div><b id="title">Run</b><div id="meta" class="k"></div></div>
  <table id="hud"></table>
  <div id="legend"></div>
  <div id="lines"></div>
  <div id="status"></div>
</div>
<div id="bar">
  <button id="play">Play</button>
  <select id="speed"><option>0.25</option><option>0.5</option><option selected>1</option><option>2</option><option>4</option><option>8</option></select>
  <input id="time" type="range" min="0" max="1" step="0.01" value="0">
  <span id="clock"></span>
  <label><input id="follow" type="checkbox">follow player</label>
  <button id="fit">Fit</button>
</div>
<script>
"use strict";
window.onerror = function (message, source, line) {
  document.body.dataset.status = "error: " + message + " (line " + line + ")";
  document.getElementById("status").textContent = document.body.dataset.status;
};
const D = /*TRACE_DATA*/null;
const COLORS = {player: "#3b82f6", walking: "#f59e0b", alarmed: "#ef4444", dead: "#9ca3af", zombie: "#22c55e",
  civilian: "#a855f7", vehicle: "#a16207", box: "#6b7280", zone: "#14b8a6", route: "#e5e7eb", spawn: "#f472b6",
  shot: "#fde047", enemyShot: "#fb7185", kill: "#ffffff"};
const SIDE = 340, BAR = 56;
const canvas = document.getElementById("map"), ctx = canvas.getContext("2d");
const frames = D.frames, last = frames.length - 1;
const end = frames.length ? frames[last][1] : 0;
let T = 0, playing = false, speed = 1, view = {cx: 0, cz: 0, scale: 8}, follow = false, fitted = -1, wallLast = 0;

// Per actor, its moves in frame order: [frameIndex, x, y, z, yaw, state] (centimetres, degrees).
const tracks = {};
for (const a of D.actors) tracks[a.id] = {actor: a, moves: []};
for (const m of D.moves) if (tracks[m[1]]) tracks[m[1]].moves.push([m[0], m[2] / 100, m[3] / 100, m[4] / 100, m[5], m[6]]);

function lastAtOrBefore(list, i, key) {
  let lo = 0, hi = list.length - 1, found = -1;
  while (lo <= hi) { const mid = (lo + hi) >> 1; if (key(list[mid]) <= i) { found = mid; lo = mid + 1; } else hi = mid - 1; }
  return found;
}
function frameAt(t) { return Math.max(0, lastAtOrBefore(frames, t + 1e-9, f => f[1])); }
function sceneAt(i) { const k = lastAtOrBefore(D.scenes, i, s => s.from); return k < 0 ? null : D.scenes[k]; }
function actorsAt(i) {
  const scene = sceneAt(i), from = scene ? scene.from : 0, out = [];
  for (const id in tracks) {
    const tr = tracks[id], k = lastAtOrBefore(tr.moves, i, m => m[0]);
    if (k < 0 || tr.moves[0][0] < from) continue;
    const m = tr.moves[k];
    out.push({id: +id, kind: tr.actor.kind, name: tr.actor.name, x: m[1], y: m[2], z: m[3], yaw: m[4], state: m[5]});
  }
  return out;
}
function colorOf(a) {
  if (a.state === 2) return COLORS.dead;
  if (a.kind === "soldier") return a.state === 1 ? COLORS.alarmed : COLORS.walking;
  return COLORS[a.kind] || "#ffffff";
}
function toScreen(x, z) { return [canvas.width / 2 + (x - view.cx) * view.scale, canvas.height / 2 - (z - view.cz) * view.scale]; }

function fit(i) {
  const scene = sceneAt(i); let xs = [], zs = [];
  for (const a of actorsAt(Math.max(i, scene ? scene.from : 0))) { xs.push(a.x); zs.push(a.z); }
  if (scene && scene.map.routes) for (const r of scene.map.routes) for (const p of r) { xs.push(p[0]); zs.push(p[1]); }
  if (!xs.length) { view = {cx: 0, cz: 0, scale: 8}; return; }
  const x0 = Math.min(...xs), x1 = Math.max(...xs), z0 = Math.min(...zs), z1 = Math.max(...zs);
  view.cx = (x0 + x1) / 2; view.cz = (z0 + z1) / 2;
  view.scale = Math.max(0.5, Math.min(60, 0.8 * Math.min(canvas.width / Math.max(1, x1 - x0), canvas.height / Math.max(1, z1 - z0))));
}

function polygon(points, color, dash) {
  ctx.beginPath();
  points.forEach((p, k) => { const s = toScreen(p[0], p[1]); k ? ctx.lineTo(s[0], s[1]) : ctx.moveTo(s[0], s[1]); });
  ctx.closePath(); ctx.strokeStyle = color; ctx.setLineDash(dash || []); ctx.stroke(); ctx.setLineDash([]);
}
function drawMap(map) {
  if (!map) return;
  ctx.lineWidth = 1;
  for (const b of map.boxes || []) polygon(b, COLORS.box);
  for (const c of map.circles || []) { const s = toScreen(c[0], c[1]); ctx.beginPath(); ctx.arc(s[0], s[1], c[2] * view.scale, 0, 7); ctx.strokeStyle = COLORS.box; ctx.stroke(); }
  for (const z of map.zones || []) {
    if (z.length === 1) { const c = z[0], s = toScreen(c[0], c[1]); ctx.setLineDash([4, 3]); ctx.beginPath(); ctx.arc(s[0], s[1], c[2] * view.scale, 0, 7); ctx.strokeStyle = COLORS.zone; ctx.stroke(); ctx.setLineDash([]); }
    else polygon(z, COLORS.zone, [4, 3]);
  }
  for (const r of map.routes || []) {
    ctx.beginPath(); r.forEach((p, k) => { const s = toScreen(p[0], p[1]); k ? ctx.lineTo(s[0], s[1]) : ctx.moveTo(s[0], s[1]); });
    ctx.strokeStyle = COLORS.route; ctx.globalAlpha = 0.35; ctx.setLineDash([2, 4]); ctx.stroke(); ctx.setLineDash([]); ctx.globalAlpha = 1;
  }
  for (const p of map.spawns || []) { const s = toScreen(p[0], p[1]); ctx.strokeStyle = COLORS.spawn; ctx.beginPath(); ctx.moveTo(s[0] - 4, s[1]); ctx.lineTo(s[0] + 4, s[1]); ctx.moveTo(s[0], s[1] - 4); ctx.lineTo(s[0], s[1] + 4); ctx.stroke(); }
}
function drawActor(a) {
  const s = toScreen(a.x, a.z), r = Math.max(6, 0.45 * view.scale), yaw = a.yaw * Math.PI / 180;
  const dx = Math.sin(yaw), dz = Math.cos(yaw);
  ctx.strokeStyle = colorOf(a); ctx.lineWidth = 2;
  ctx.beginPath(); ctx.moveTo(s[0], s[1]); ctx.lineTo(s[0] + dx * r * (a.kind === "player" ? 4 : 2), s[1] - dz * r * (a.kind === "player" ? 4 : 2)); ctx.stroke();
  ctx.fillStyle = colorOf(a); ctx.beginPath();
  if (a.kind === "vehicle") ctx.rect(s[0] - r, s[1] - r, 2 * r, 2 * r); else ctx.arc(s[0], s[1], r, 0, 7);
  ctx.fill(); ctx.lineWidth = 1;
}

function render() {
  canvas.width = Math.max(100, innerWidth - SIDE); canvas.height = Math.max(100, innerHeight - BAR);
  const i = frameAt(T), scene = sceneAt(i), from = scene ? scene.from : 0, actors = actorsAt(i);
  if (fitted !== from && !fixedView) { fit(i); fitted = from; }
  const player = actors.find(a => a.kind === "player" && a.state !== 2) || actors.find(a => a.kind === "player");
  if (follow && player) { view.cx = player.x; view.cz = player.z; }
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  drawMap(scene && scene.map);
  const recent = Math.max(1, Math.round(D.fps * 0.4));
  for (const s of D.shots) {
    if (s[0] > i || s[0] <= i - recent || s[0] < from || !s[1] || !s[2]) continue;
    const a = toScreen(s[1][0] / 100, s[1][2] / 100), b = toScreen(s[2][0] / 100, s[2][2] / 100);
    ctx.strokeStyle = s[4] === "player" ? COLORS.shot : COLORS.enemyShot; ctx.lineWidth = 1.5;
    ctx.beginPath(); ctx.moveTo(a[0], a[1]); ctx.lineTo(b[0], b[1]); ctx.stroke();
  }
  ctx.lineWidth = 1;
  for (const a of actors) if (a.state === 2) drawActor(a);
  for (const k of D.kills) {
    if (k[0] > i || k[0] < from || !k[1]) continue;
    const s = toScreen(k[1][0] / 100, k[1][2] / 100); ctx.strokeStyle = COLORS.kill; ctx.lineWidth = 2;
    ctx.beginPath(); ctx.moveTo(s[0] - 5, s[1] - 5); ctx.lineTo(s[0] + 5, s[1] + 5); ctx.moveTo(s[0] + 5, s[1] - 5); ctx.lineTo(s[0] - 5, s[1] + 5); ctx.stroke();
  }
  for (const a of actors) if (a.state !== 2 && a.kind !== "player") drawActor(a);
  if (player) drawActor(player);
  side(i, scene);
  document.getElementById("time").value = T;
  const f = frames[i] || [0, 0, 0, 1];
  document.getElementById("clock").textContent = "real " + f[1].toFixed(2) + " s · game " + f[2].toFixed(2) + " s · frame " + f[0];
}

let shownLines = -1;
function side(i, scene) {
  const h = D.hud[lastAtOrBefore(D.hud, i, e => e[0])], v = h ? h[1] : {};
  const panels = [];
  let upTo = -1;
  for (let k = 0; k < D.lines.length && D.lines[k][0] <= i; ++k) {
    upTo = k; const l = D.lines[k];
    if (l[2] === "scene") panels.length = 0;
    else if (l[2] === "open") panels.push(l[3]);
    else if (l[2] === "close") { const p = panels.indexOf(l[3]); if (p >= 0) panels.splice(p, 1); }
  }
  const f = frames[i] || [0, 0, 0, 1];
  const rows = [["scene", scene ? scene.name : "-"], ["kills", (v.kills ?? 0) + " of " + (v.total ?? 0)],
    ["head shots", v.heads ?? 0], ["coins", v.coins ?? 0], ["health", v.health ?? "-"],
    ["weapon", v.weapon ? v.weapon + "  " + v.clip + " / " + v.ammo : "-"], ["time scale", f[3]],
    ["open panels", panels.map(p => p.split("/").pop()).join(", ") || "-"]];
  document.getElementById("hud").innerHTML = rows.map(r => "<tr><td>" + r[0] + "</td><td>" + esc(String(r[1])) + "</td></tr>").join("");
  if (upTo !== shownLines) {
    shownLines = upTo;
    const from = Math.max(0, upTo - 300), out = [];
    for (let k = from; k <= upTo; ++k) { const l = D.lines[k]; out.push("<div><span class=k>[" + l[1].toFixed(2) + "] " + esc(l[2]) + "</span> " + esc(l[3]) + "</div>"); }
    const box = document.getElementById("lines"); box.innerHTML = out.join(""); box.scrollTop = box.scrollHeight;
  }
}
function esc(s) { return s.replace(/[&<>"]/g, c => ({"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"})[c]); }

let fixedView = false;
function readHash() {
  const p = new URLSearchParams(location.hash.slice(1));
  if (p.has("t")) T = Math.max(0, Math.min(end, parseFloat(p.get("t")) || 0));
  if (p.has("center")) { const c = p.get("center").split(",").map(Number); if (c.length === 2 && c.every(isFinite)) { view.cx = c[0]; view.cz = c[1]; fixedView = true; } }
  if (p.has("scale")) { const s = parseFloat(p.get("scale")); if (s > 0) { view.scale = s; fixedView = true; } }
  if (p.has("follow")) follow = p.get("follow") === "1";
  document.getElementById("follow").checked = follow;
}
function tick(now) {
  if (playing) {
    T = Math.min(end, T + (now - wallLast) / 1000 * speed);
    if (T >= end) { playing = false; document.getElementById("play").textContent = "Play"; }
    render();
  }
  wallLast = now;
  requestAnimationFrame(tick);
}

document.getElementById("title").textContent = D.script || "Run";
document.getElementById("meta").textContent = D.version + " · seed " + D.seed + " · " + D.fps + " fps · " + frames.length + " frames";
document.getElementById("legend").innerHTML = [["player", COLORS.player], ["walking", COLORS.walking], ["alarmed", COLORS.alarmed],
  ["dead", COLORS.dead], ["zombie", COLORS.zombie], ["civilian", COLORS.civilian], ["vehicle", COLORS.vehicle]]
  .map(l => "<span><i style='background:" + l[1] + "'></i>" + l[0] + "</span>").join("");
const slider = document.getElementById("time"); slider.max = end;
slider.oninput = () => { T = parseFloat(slider.value); render(); };
document.getElementById("play").onclick = () => {
  playing = !playing; if (playing && T >= end) T = 0;
  document.getElementById("play").textContent = playing ? "Pause" : "Play";
};
document.getElementById("speed").onchange = e => { speed = parseFloat(e.target.value); };
document.getElementById("follow").onchange = e => { follow = e.target.checked; render(); };
document.getElementById("fit").onclick = () => { fixedView = false; fitted = -1; follow = false; document.getElementById("follow").checked = false; render(); };
canvas.addEventListener("wheel", e => {
  e.preventDefault(); const k = e.deltaY < 0 ? 1.2 : 1 / 1.2;
  const wx = view.cx + (e.offsetX - canvas.width / 2) / view.scale, wz = view.cz - (e.offsetY - canvas.height / 2) / view.scale;
  view.scale = Math.max(0.2, Math.min(200, view.scale * k));
  view.cx = wx - (e.offsetX - canvas.width / 2) / view.scale; view.cz = wz + (e.offsetY - canvas.height / 2) / view.scale;
  fixedView = true; render();
}, {passive: false});
let drag = null;
canvas.onmousedown = e => { drag = [e.clientX, e.clientY]; };
window.onmouseup = () => { drag = null; };
window.onmousemove = e => {
  if (!drag) return;
  view.cx -= (e.clientX - drag[0]) / view.scale; view.cz += (e.clientY - drag[1]) / view.scale;
  drag = [e.clientX, e.clientY]; fixedView = true; follow = false; document.getElementById("follow").checked = false; render();
};
window.onresize = render;
window.onhashchange = () => { readHash(); render(); };
readHash();
render();
requestAnimationFrame(tick);
if (!document.body.dataset.status) document.body.dataset.status = "ok";
</script>
</body></html>
)PAGE";
  // At the end of the script readHash() has to run before the first render(), since it sets T and
  // may set fixedView, which stops render() from fitting the view to the scene. Otherwise the view
  // is fitted once per scene: "fitted" holds the scene's first frame and starts at -1. For a span
  // of 100 by 50 on an 800 by 600 canvas the scale is 0.8 * min(8, 12) = 6.4. tick() updates
  // wallLast even while paused, so pressing Play does not jump ahead. The body's data-status
  // becomes "ok" last, and only if no error was recorded before.
  return page;
}

}  // namespace hedgerow::runner
