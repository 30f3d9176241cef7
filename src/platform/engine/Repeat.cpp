/*
 * Expands repeats in content JSON: an object with "for" and "in" stands for its body once per
 * item. Variable, Items and FirstNumber check the repeat and read its parts; Fill then copies the
 * body for one item, replacing "${...}" placeholders; ExpandValue does all of this recursively for
 * repeats that produce values. Loops are filled from the outside in, so a Fill leaves placeholders
 * of loops nested in the body for their own later pass. Errors go through LoadContext::Fail, which
 * throws, with PointerScope keeping the reported position right.
 */
#include "platform/engine/Repeat.h"

#include <set>

#include "platform/engine/Json.h"

namespace hedgerow {

namespace {

// Limits each repeat by itself: nested repeats multiply, so their total can be larger.
constexpr size_t kMaxItems = 100000;

using Bound = std::set<std::string>;

bool IsRepeatForm(const Json& j) { return j.is_object() && j.contains("for"); }

bool ValidVariable(const std::string& v) {
  if (v.empty()) return false;
  // A '.' would end the variable's name early in a placeholder and a '}' would close it, so
  // neither may be part of it.
  for (char ch : v)
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
  return true;
}

std::vector<std::string> Split(const std::string& name) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t dot = name.find('.', start);
    // For the last part dot is npos, and the huge length makes substr run to the end. "e.pos.0"
    // gives "e", "pos" and "0"; a name without dots gives itself.
    out.push_back(name.substr(start, dot - start));
    if (dot == std::string::npos) return out;
    start = dot + 1;
  }
}

Json Resolve(const std::string& name, const Json& item, size_t index, size_t first, LoadContext& c) {
  std::vector<std::string> parts = Split(name);
  // Position names come before the item's own contents, so they work for plain numbers and texts
  // too. They count only directly after the variable: "${e.index}" is the position, while
  // "${e.pos.index}" looks up a field of pos.
  if (parts.size() == 2 && parts[1] == "index") return index;
  if (parts.size() == 2 && parts[1] == "number") return index + first;
  if (parts.size() == 2 && parts[1] == "first") return index == 0;
  if (parts.size() == 2 && parts[1] == "later") return index > 0;
  const Json* cur = &item;
  // Part 0 is the loop variable itself, so a bare "${e}" skips this loop and yields the whole
  // item.
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (cur->is_object()) {
      if (!cur->contains(p)) c.Fail("\"${" + name + "}\": the record has no field \"" + p + "\"");
      cur = &(*cur)[p];
    } else if (cur->is_array()) {
      // The length limit keeps std::stoul from overflowing and throwing its own exception in place
      // of a message with the file position. The test for empty is needed because
      // find_first_not_of also returns npos for an empty text.
      bool digits = !p.empty() && p.find_first_not_of("0123456789") == std::string::npos && p.size() < 9;
      if (!digits || std::stoul(p) >= cur->size()) c.Fail("\"${" + name + "}\": the list has no element \"" + p + "\"");
      cur = &(*cur)[std::stoul(p)];
    } else {
      c.Fail("\"${" + name + "}\": \"" + parts[i - 1] + "\" has no fields");
    }
  }
  return *cur;
}

std::string AsText(const Json& v, const std::string& name, LoadContext& c) {
  // Texts go in as they are; dump() would put quotes around them.
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer() || v.is_number_unsigned() || v.is_boolean() || v.is_number_float()) return v.dump();
  c.Fail("\"${" + name + "}\" is a list or a record and cannot be written inside text");
}

// Fills the placeholders of one string from left to right. With index 2 and first 1, "${e.number}"
// becomes the number 3, while "Slot ${e.number}" becomes the text "Slot 3". Inserted text is not
// searched again in this pass, since pos moves on past the placeholder in s.
Json FillString(const std::string& s, const std::string& var, const Json& item, size_t index, size_t first,
                const Bound& bound, LoadContext& c) {
  if (s.find("${") == std::string::npos) return s;
  std::string out;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t open = s.find("${", pos);
    if (open == std::string::npos) {
      out += s.substr(pos);
      break;
    }
    size_t close = s.find('}', open);
    if (close == std::string::npos) c.Fail("\"" + s + "\": a placeholder \"${\" is not closed by \"}\"");
    std::string name = s.substr(open + 2, close - open - 2);
    std::string head = name.substr(0, name.find('.'));
    out += s.substr(pos, open - pos);
    if (head == var) {
      Json v = Resolve(name, item, index, first, c);
      if (open == 0 && close + 1 == s.size()) return v;  // the whole string: the value as it is
      out += AsText(v, name, c);
    } else if (bound.count(head)) {
      out += s.substr(open, close + 1 - open);  // for a loop inside the body
    } else {
      c.Fail("\"${" + name + "}\": no loop variable \"" + head + "\" here");
    }
    pos = close + 1;
  }
  return out;
}

Json FillNode(const Json& j, const std::string& var, const Json& item, size_t index, size_t first, const Bound& bound,
              LoadContext& c) {
  if (j.is_string()) return FillString(j.get<std::string>(), var, item, index, first, bound, c);
  if (j.is_array()) {
    Json out = Json::array();
    for (size_t i = 0; i < j.size(); ++i) {
      PointerScope s(c, std::to_string(i));
      out.push_back(FillNode(j[i], var, item, index, first, bound, c));
    }
    return out;
  }
  if (!j.is_object()) return j;
  // A copy for each object, so a nested loop's variable is known only inside that loop's body and
  // not in its neighbours.
  Bound inner = bound;
  if (IsRepeatForm(j) && j["for"].is_string()) {
    std::string v = j["for"].get<std::string>();
    // With equal names this pass would fill the inner loop's placeholders with the outer item.
    if (v == var) {
      PointerScope s(c, "for");
      c.Fail("the loop variable \"" + v + "\" is already taken by an enclosing loop");
    }
    inner.insert(v);
  }
  Json out = Json::object();
  for (auto& [key, value] : j.items()) {
    PointerScope s(c, key);
    // Only the body sees the nested variable. The nested loop's "in" and "from" are worked out
    // before it has an item, so its own variable there is an error, while the outer one is filled
    // in.
    bool body = IsRepeatForm(j) && (key == "object" || key == "objects" || key == "value");
    out[key] = FillNode(value, var, item, index, first, body ? inner : bound, c);
  }
  return out;
}

// Expects a value repeat, as "value" is read without a check. Each copy is filled before it is
// expanded, so a nested repeat may have "in": "${e.parts}": by the time Items reads it, the list
// itself stands there.
std::vector<Json> ExpandItems(const Json& repeat, const RecordSets& records, LoadContext& c) {
  std::string var = Repeat::Variable(repeat, c);
  std::vector<Json> items = Repeat::Items(repeat, records, c);
  size_t first = Repeat::FirstNumber(repeat, c);
  std::vector<Json> out;
  PointerScope s(c, "value");
  for (size_t i = 0; i < items.size(); ++i)
    out.push_back(Repeat::ExpandValue(Repeat::Fill(repeat["value"], var, items[i], i, first, c), records, c));
  return out;
}

}  // namespace

bool Repeat::IsObjectRepeat(const Json& j) {
  return IsRepeatForm(j) && (j.contains("object") || j.contains("objects"));
}

bool Repeat::IsValueRepeat(const Json& j) { return IsRepeatForm(j) && j.contains("value"); }

bool Repeat::ContainsValueRepeat(const Json& j) {
  if (IsValueRepeat(j)) return true;
  if (j.is_array() || j.is_object())
    for (auto& v : j)
      if (ContainsValueRepeat(v)) return true;
  return false;
}

// Checks the repeat's overall form as well as returning its variable, so call it before using the
// body. "for" must be present, which IsRepeatForm establishes. "comment" is accepted and otherwise
// ignored.
std::string Repeat::Variable(const Json& repeat, LoadContext& c) {
  for (auto& [key, value] : repeat.items())
    if (key != "for" && key != "in" && key != "from" && key != "object" && key != "objects" && key != "value" &&
        key != "comment") {
      PointerScope s(c, key);
      c.Fail("unknown repeat key \"" + key +
             "\" (a repeat has \"for\", \"in\" and \"object\", \"objects\" or "
             "\"value\")");
    }
  int bodies = repeat.contains("object") + repeat.contains("objects") + repeat.contains("value");
  if (bodies != 1) c.Fail("a repeat has exactly one of \"object\", \"objects\" and \"value\"");
  PointerScope s(c, "for");
  if (!repeat["for"].is_string() || !ValidVariable(repeat["for"].get<std::string>()))
    c.Fail("\"for\" names the loop variable: letters, digits and '_'");
  return repeat["for"].get<std::string>();
}

std::vector<Json> Repeat::Items(const Json& repeat, const RecordSets& records, LoadContext& c) {
  PointerScope s(c, "in");
  if (!repeat.contains("in")) c.Fail("a repeat needs \"in\": a list, a record set's name or a count");
  const Json& in = repeat["in"];
  std::vector<Json> items;
  if (in.is_array()) {
    items.assign(in.begin(), in.end());
  } else if (in.is_string()) {
    auto it = records.find(in.get<std::string>());
    if (it == records.end()) c.Fail("no record set \"" + in.get<std::string>() + "\" in this scene's \"records\"");
    items = it->second;
  } else if (in.is_number_integer() && in.get<long long>() >= 0 &&
             in.get<long long>() <= static_cast<long long>(kMaxItems)) {
    // A count of 3 gives the items 0, 1 and 2; a count of 0, like an empty list, gives no copies
    // at all.
    for (long long i = 0; i < in.get<long long>(); ++i) items.push_back(i);
  } else {
    c.Fail("\"in\" is a list, a record set's name or a count from 0 to " + std::to_string(kMaxItems));
  }
  // Counts were limited before any item was made; this catches long lists and record sets.
  if (items.size() > kMaxItems) c.Fail("a repeat runs over at most " + std::to_string(kMaxItems) + " items");
  return items;
}

Json Repeat::Fill(const Json& body, const std::string& var, const Json& item, size_t index, size_t first,
                  LoadContext& c) {
  // Resolve answers these four names from the position, so a record's field of that name could not
  // be reached by a placeholder.
  if (item.is_object())
    for (const char* reserved : {"index", "number", "first", "later"})
      if (item.contains(reserved))
        c.Fail(std::string("a record cannot have a field \"") + reserved +
               "\": \"index\", \"number\", \"first\" and \"later\" name the item's position");
  return FillNode(body, var, item, index, first, {}, c);
}

size_t Repeat::FirstNumber(const Json& repeat, LoadContext& c) {
  // "from" shifts only "${e.number}": with 5 the first item has number 5 but still index 0.
  if (!repeat.contains("from")) return 1;
  PointerScope s(c, "from");
  const Json& from = repeat["from"];
  if (!from.is_number_integer() || from.get<long long>() < 0 || from.get<long long>() > 1000000)
    c.Fail("\"from\" is the number of the first item, from 0 to 1000000");
  return static_cast<size_t>(from.get<long long>());
}

// Expects the placeholders of loops around this value to be filled already; one left inside a
// repeat's body fails as an unknown variable.
Json Repeat::ExpandValue(const Json& value, const RecordSets& records, LoadContext& c) {
  if (IsValueRepeat(value)) {
    std::vector<Json> items = ExpandItems(value, records, c);
    return Json(items);
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (size_t i = 0; i < value.size(); ++i) {
      PointerScope s(c, std::to_string(i));
      if (IsValueRepeat(value[i])) {
        // Inside a list the items are spliced in: a 1, a repeat over two items and a 9 make four
        // elements. Anywhere else, also as the direct body of another repeat, a repeat becomes a
        // list of its own.
        for (auto& item : ExpandItems(value[i], records, c)) out.push_back(std::move(item));
      } else {
        out.push_back(ExpandValue(value[i], records, c));
      }
    }
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (auto& [key, v] : value.items()) {
      PointerScope s(c, key);
      out[key] = ExpandValue(v, records, c);
    }
    return out;
  }
  return value;
}

}  // namespace hedgerow
