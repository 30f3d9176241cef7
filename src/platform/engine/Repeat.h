#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Json.h"

namespace hedgerow {

// Named record sets of one scene ("records": {"levels": [{...}, ...]}), each record an object of named fields.
using RecordSets = std::map<std::string, std::vector<Json>>;

// The repeat form of content files: plain data, no expressions.
//   {"for": "level", "in": <list | record set name | count>, "object": {...}}   an object per item
//   {"for": "level", "in": ..., "objects": [{...}, ...]}                        several objects per item
//   {"for": "level", "in": ..., "value": <any>}                                 a list value, item by item
// In the body, "${level}" is the item, "${level.field}" a field of a record (or an element of a list, by
// number), "${level.index}" its position from 0 and "${level.number}" from 1 (or from "from": N), "${level.first}"
// true for the first item only and "${level.later}" for every other. A string that is exactly one placeholder takes
// the value itself (a number, a list ...); inside longer text the value is written out.
class Repeat {
 public:
  static bool IsObjectRepeat(const Json& j);
  static bool IsValueRepeat(const Json& j);
  static bool ContainsValueRepeat(const Json& j);

  // The items a repeat runs over; the context's pointer is at the repeat.
  static std::vector<Json> Items(const Json& repeat, const RecordSets& records, LoadContext& c);
  // A copy of body with the loop variable's placeholders filled in for one item. Placeholders of loops
  // nested in the body are left for them; any other name is an error.
  static Json Fill(const Json& body, const std::string& var, const Json& item, size_t index, size_t first,
                   LoadContext& c);
  // The number of the first item ("from", 1 when absent).
  static size_t FirstNumber(const Json& repeat, LoadContext& c);
  // A field value with every value repeat in it expanded (inside a list, the items are spliced in).
  static Json ExpandValue(const Json& value, const RecordSets& records, LoadContext& c);
  // The variable name of a repeat, checked.
  static std::string Variable(const Json& repeat, LoadContext& c);
};

}  // namespace hedgerow
