/*
 * Checks the clip list reader against real files: a test writes JSON into the temp directory,
 * hands the path to ReadFile and looks either at the catalogue it returns or at the text of the
 * ContentError it throws. A refusal has to name both the file and the place within it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/ClipCatalogue.h"
#include "platform/engine/ContentError.h"

namespace hedgerow::test {

namespace {
std::string WriteList(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + "/clips-" + name + ".json";
  std::ofstream(path) << text;
  return path;
}
}  // namespace

TEST(ClipCatalogue, ReadsNamesAndLengths) {
  auto c = ClipCatalogue::ReadFile(WriteList("good", R"({"clips": [{"name": "a", "length": 1.5},
                                                                   {"name": "b", "length": 0}]})"));
  EXPECT_EQ(c.Names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(c.Length("a"), 1.5);
  EXPECT_FALSE(c.Length("c").has_value());
}

TEST(ClipCatalogue, BrokenListNamesTheFileAndThePlace) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"twice", R"({"clips": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})",
       "at /clips/1/name: clip \"a\" is listed twice"},
      {"negative", R"({"clips": [{"name": "a", "length": -1}]})", "at /clips/0/length:"},
      {"nameless", R"({"clips": [{"length": 1}]})", "at /clips/0/name: a clip needs a name"},
      {"typo", R"({"clips": [{"name": "a", "lenght": 1}]})", "at /clips/0/lenght: unknown clip key"},
      {"shape", R"([1, 2])", "at /:"},
      {"stray key", R"({"clips": [], "clip": []})", "at /clip: unknown key"},
      {"syntax", R"({"clips": [)", "not valid JSON"},
      {"overflow", R"({"clips": [{"name": "a", "length": 1e400}]})", ":1:36: not valid JSON (number overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = WriteList(c.name, c.text);
    try {
      ClipCatalogue::ReadFile(path);
      // Without this line a list that is accepted would pass unnoticed; ADD_FAILURE does not end
      // the test, so later cases still run.
      ADD_FAILURE() << "read without complaint";
    } catch (const ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

}  // namespace hedgerow::test
