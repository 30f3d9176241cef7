// The replay page in a real browser: a scenario's trace becomes a page, headless Chromium draws it
// at a set moment, and the map shows the player and the soldiers where the trace puts them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel
  // There is no range check, so callers keep x and y inside the image. In a 1200-pixel-wide image,
  // pixel (2, 2) starts at byte (2 * 1200 + 2) * 3 = 7206.
  Rgb At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// PNG stores its integers most significant byte first, so 00 00 04 B0 reads as 1200.
uint32_t BigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// An 8-bit RGB or RGBA PNG, as Chromium writes its screenshots.
bool ReadPng(const std::string& path, Image& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 8 || bytes.compare(1, 3, "PNG") != 0) return error = "not a PNG", false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 8;
  int channels = 0;
  std::string idat;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, which makes 12
  // bytes besides the data. The walk starts after the 8-byte signature, and the checksums are not
  // compared.
  while (at + 8 <= bytes.size()) {
    uint32_t length = BigEndian(p + at);
    std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + length > bytes.size()) return error = "truncated chunk", false;
    const unsigned char* data = p + at + 8;
    if (type == "IHDR") {
      out.width = static_cast<int>(BigEndian(data));
      out.height = static_cast<int>(BigEndian(data + 4));
      // Only 8 bits a channel, colour type 2 (RGB) or 6 (RGBA) and no interlacing get through,
      // because the row arithmetic below assumes exactly that layout.
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) return error = "unsupported PNG kind", false;
      channels = data[9] == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // The compressed stream may be split over several IDAT chunks at arbitrary points, so the
      // pieces are joined before anything is inflated.
      idat.append(reinterpret_cast<const char*>(data), length);
    }
    at += 12 + length;
  }
  // A channel count of zero means that no IHDR chunk was met, and without it the row sizes are
  // unknown.
  if (!channels) return error = "no header", false;
  const size_t stride = static_cast<size_t>(out.width) * channels;
  // Every row carries one filter byte ahead of its pixels. An RGBA row 1200 pixels wide therefore
  // takes 4801 bytes.
  std::vector<unsigned char> raw((stride + 1) * out.height);
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
      size != raw.size())
    return error = "bad image data", false;
  // The row above the first one counts as zeros, which the filters below rely on when y is 0.
  std::vector<unsigned char> prev(stride, 0), line(stride);
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = &raw[y * (stride + 1)];
    for (size_t i = 0; i < stride; ++i) {
      // For each byte, a is the same channel one pixel to the left, b the one above and c the one
      // above and to the left. All come from rows already decoded, and the left neighbours of the
      // first pixel are 0.
      int a = i >= static_cast<size_t>(channels) ? line[i - channels] : 0, b = prev[i],
          c = i >= static_cast<size_t>(channels) ? prev[i - channels] : 0, x = row[1 + i];
      switch (row[0]) {
        case 1:
          x += a;
          break;
        case 2:
          x += b;
          break;
        case 3:
          x += (a + b) / 2;
          break;
        case 4: {
          // This is the Paeth filter: it picks whichever of a, b and c is closest to a + b - c,
          // with ties going to a, then b. With a = 100, b = 120 and c = 110 the estimate is 110,
          // the distances are 10, 10 and 0, and c is added.
          int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
          x += pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
          break;
        }
        default:
          break;
      }
      // The cast keeps the sum modulo 256, as PNG filtering requires: 200 + 100 is stored as 44.
      line[i] = static_cast<unsigned char>(x);
    }
    // Copies the first three channels only, so an alpha channel is dropped.
    for (int px = 0; px < out.width; ++px)
      for (int k = 0; k < 3; ++k) out.rgb[(static_cast<size_t>(y) * out.width + px) * 3 + k] = line[px * channels + k];
    // The finished row becomes the row above for the next pass. The old buffer can be reused
    // without clearing since every byte of it is overwritten.
    prev.swap(line);
  }
  return true;
}

// Reads one JSON record per non-empty line. gzread also passes uncompressed files through
// unchanged. A file that cannot be opened gives an empty list, which the caller's size check
// catches, while a malformed line makes json::parse throw.
std::vector<json> ReadTrace(const std::string& path) {
  std::vector<json> records;
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) return records;
  std::string text;
  char buffer[1 << 16];
  int n;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  gzclose(in);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (!line.empty()) records.push_back(json::parse(line));
  return records;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

// The tolerance of 39 per channel absorbs blending at marker edges yet keeps the marker colours
// apart: walking and alarmed differ by 90 in green.
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40; }

struct Placed {
  std::string kind, name;
  double x, z;
  int state;
};

TEST(ReplayPage, HeadlessChromiumDrawsThePlayerAndSoldiersWhereTheTraceHasThem) {
  if (Shell("command -v chromium > /dev/null") != 0)
    FAIL() << "chromium is not installed (scripts/setup.sh installs it)";
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  fs::path dir = fs::path(::testing::TempDir()) / ("replay-page-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string exe = HEDGEROW_EXE, trace = (dir / "fight.trace").string(), page = (dir / "fight.html").string();
  // The seed and the script are fixed and --fresh is passed, so the run does not depend on choices
  // made here.
  ASSERT_EQ(Shell(exe + " play --fresh --seed 7 --script " HEDGEROW_TEST_DIR "/scenarios/chapter1_fight.txt --trace " +
                  trace + " > /dev/null 2>&1"),
            0);
  ASSERT_EQ(Shell(exe + " view " + trace + " -o " + page), 0);

  // The moment: the frame of the first kill in the gameplay scene, when the others are still up.
  std::vector<json> records = ReadTrace(trace);
  ASSERT_GT(records.size(), 10u);
  std::map<int, json> actors;
  std::map<int, json> lastMove;
  uint64_t sceneFrame = 0;
  double moment = -1;
  // Replays the trace up to the chosen moment: actors collects each actor's description by id and
  // lastMove its latest position. The loop stops at the first player shot with a non-null hit
  // after the gameplay scene has begun.
  for (auto& r : records) {
    if (r.contains("actor")) actors[r["actor"].get<int>()] = r;
    if (!r.contains("f")) continue;
    if (r.value("scene", "") == "Gameplay") {
      sceneFrame = r["f"].get<uint64_t>();
      // Positions from an earlier scene must not be mixed with those of the gameplay scene.
      lastMove.clear();
    }
    if (r.contains("a"))
      for (auto& a : r["a"]) lastMove[a[0].get<int>()] = a;
    bool killed = false;
    if (r.contains("ev"))
      for (auto& e : r["ev"])
        killed |= e.contains("shot") && e["shot"].value("by", "") == "player" && !e["shot"]["hit"].is_null();
    if (sceneFrame && killed) {
      // One millisecond past the frame's own time, so that rounding to three decimals in the
      // address does not land before the frame.
      moment = r["rt"].get<double>() + 0.001;
      break;
    }
  }
  ASSERT_GE(moment, 0) << "the trace has no hit in the gameplay scene";
  std::vector<Placed> placed;
  // The trace holds coordinates in hundredths, so 1250 becomes 12.5.
  for (auto& [id, a] : lastMove)
    placed.push_back({actors[id].value("kind", ""), actors[id].value("name", ""), a[1].get<int>() / 100.0,
                      a[3].get<int>() / 100.0, a[5].get<int>()});
  double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
  for (auto& p : placed) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
  // A 1200 x 800 window: the map is the canvas left of the 340-pixel side panel, above the 56-pixel bar.
  const int width = 1200 - 340, height = 800 - 56;
  const double cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
  // Fits the actors' bounding box into 80% of the map, at no more than 20 pixels a unit. A spread
  // of 50 by 20 gives min(860 / 50, 744 / 20) = 17.2, times 0.8 = 13.76. The lower bound of 1
  // avoids dividing by zero when all actors share a coordinate.
  const double scale = std::min(20.0, 0.8 * std::min(width / std::max(1.0, x1 - x0), height / std::max(1.0, z1 - z0)));
  char hash[200];
  // Passes the page the same centre and scale that the expected pixel positions are computed from
  // below.
  std::snprintf(hash, sizeof hash, "#t=%.3f&center=%.3f,%.3f&scale=%.4f&follow=0", moment, cx, cz, scale);

  // Chromium refuses to start as root with its sandbox on, hence the first flag. A device scale
  // factor of 1 makes one screenshot pixel equal one page pixel, which the position sums depend
  // on.
  std::string flags = std::string(geteuid() == 0 ? "--no-sandbox " : "") +
                      "--headless --disable-gpu --disable-background-networking --disable-component-update "
                      "--no-first-run --disable-sync --hide-scrollbars --force-device-scale-factor=1 "
                      "--window-size=1200,800 --virtual-time-budget=3000 --user-data-dir=" +
                      (dir / "profile").string();
  // The single quotes stop the shell from treating each & in the fragment as a command separator.
  const std::string url = "'file://" + page + hash + "'", shot = (dir / "shot.png").string();
  ASSERT_EQ(Shell("chromium " + flags + " --screenshot=" + shot + " " + url + " > /dev/null 2>&1"), 0);
  // A second run on the same address saves the document after its scripts have run, so a script
  // error can be told from a drawing mistake.
  ASSERT_EQ(Shell("chromium " + flags + " --dump-dom " + url + " > " + (dir / "dom.html").string() + " 2> /dev/null"),
            0);
  std::ifstream domFile(dir / "dom.html");
  std::string dom((std::istreambuf_iterator<char>(domFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(dom.find("data-status=\"ok\""), std::string::npos) << "the page reported a script error:\n"
                                                               << dom.substr(0, 2000);

  Image image;
  std::string error;
  ASSERT_TRUE(ReadPng(shot, image, error)) << error;
  ASSERT_EQ(image.width, 1200);
  const std::map<std::string, Rgb> colours = {{"player", {0x3b, 0x82, 0xf6}},
                                              {"walking", {0xf5, 0x9e, 0x0b}},
                                              {"alarmed", {0xef, 0x44, 0x44}},
                                              {"dead", {0x9c, 0xa3, 0xaf}}};
  int players = 0, soldiers = 0;
  for (auto& p : placed) {
    if (p.kind != "player" && p.kind != "soldier") continue;
    // Markers that overlap another could hide each other: only lone ones are checked.
    bool alone = true;
    for (auto& q : placed)
      if (&q != &p && std::hypot(q.x - p.x, q.z - p.z) * scale < 16) alone = false;
    if (!alone) continue;
    // State 2 is drawn as dead and 1 as alarmed; other values count as walking.
    std::string key = p.kind == "player" ? "player" : p.state == 2 ? "dead" : p.state == 1 ? "alarmed" : "walking";
    // The map's centre is pixel (430, 372), and z grows upwards while pixel rows grow downwards,
    // hence the minus sign below. At scale 10, an actor 3 units right of the centre and 5 above it
    // lands on (460, 322).
    int sx = static_cast<int>(std::lround(width / 2.0 + (p.x - cx) * scale));
    int sy = static_cast<int>(std::lround(height / 2.0 - (p.z - cz) * scale));
    // The margin of 3 keeps the search below, which reaches 2 pixels each way, inside the map.
    ASSERT_TRUE(sx >= 3 && sy >= 3 && sx < width - 3 && sy < height - 3) << p.name;
    bool seen = false;
    // One matching pixel in the 5 by 5 square is enough, which tolerates small rounding
    // differences.
    for (int dy = -2; dy <= 2 && !seen; ++dy)
      for (int dx = -2; dx <= 2 && !seen; ++dx) seen = Near(image.At(sx + dx, sy + dy), colours.at(key));
    Rgb c = image.At(sx, sy);
    EXPECT_TRUE(seen) << p.name << " (" << key << ") should be drawn at " << sx << "," << sy << "; the pixel there is "
                      << c.r << "," << c.g << "," << c.b;
    (p.kind == "player" ? players : soldiers) += seen;
  }
  // Skipped markers are not counted, so this also requires the player's marker to stand alone.
  EXPECT_EQ(players, 1);
  EXPECT_GE(soldiers, 2);
  // Away from every actor the map is not painted in their colours.
  Rgb corner = image.At(2, 2);
  for (auto& [key, colour] : colours) EXPECT_FALSE(Near(corner, colour)) << key;
  // A failed ASSERT returns before this line and leaves the trace, page and any screenshot behind
  // for inspection.
  fs::remove_all(dir);
}

}  // namespace
