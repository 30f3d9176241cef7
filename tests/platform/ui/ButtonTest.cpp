/*
 * Checks how a Button turns a click into calls: first the bindings from the scene, which a
 * recorder notes down, then the listeners added in code. Each test starts from a freshly loaded
 * dialog with one button. Take() hands over the recorded calls and empties the record, so each
 * check sees only what happened since the last one.
 */
#include "UiFixture.h"
#include "platform/ui/Text.h"

namespace hedgerow::uitest {
namespace {

// The three bindings cover a string argument, a reference to a component on a scene object, and no
// argument at all. One click therefore records three calls, the number the tests below count with.
const char* kOkButton = R"(
  {"name": "Dialog", "children": [
    {"name": "Ok", "components": [{"type": "Button", "onClick": [
        {"target": "@Hud", "component": "Recorder", "operation": "Note", "argument": "Ok"},
        {"target": "@Hud", "component": "Recorder", "operation": "Pressed", "argument": "@Dialog/Ok:Button"},
        {"target": "@Hud", "component": "Recorder", "operation": "Poke"}]}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "OK"}]}]}
  ]})";

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load(kOkButton);
    ok = Get<Button>("Dialog/Ok");
    // A fatal failure here keeps the test body from running, so the tests can use ok without
    // checking it.
    ASSERT_NE(ok, nullptr);
  }
  Button* ok = nullptr;
};

TEST_F(ButtonTest, ClickRunsEachBindingOnceWithItsArgumentThenTheListeners) {
  ok->AddListener([this] { recorder->calls.push_back("listener"); });
  EXPECT_TRUE(ok->Click());
  EXPECT_EQ(Take(), (std::vector<std::string>{"Note Ok", "Pressed Ok", "Poke", "listener"}));
  EXPECT_TRUE(ok->Click());
  EXPECT_EQ(Take().size(), 4u) << "a second click runs everything once more, no more";
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ButtonTest, ClickThroughItsOperationLikeABindingWould) {
  EXPECT_TRUE(ok->CallOperation("Click"));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Note Ok", "Pressed Ok", "Poke"}));
}

// Each case breaks one condition alone, checks that neither bindings nor listeners run, then mends
// it and clicks again. The second click proves that the broken condition was what blocked the
// first.
TEST_F(ButtonTest, DoesNothingUnlessActiveEnabledAndInteractable) {
  struct Case {
    const char* name;
    void (*spoil)(Button&);
    void (*mend)(Button&);
  };
  const Case cases[] = {
      {"own object inactive", [](Button& b) { b.Object().SetActive(false); },
       [](Button& b) { b.Object().SetActive(true); }},
      {"parent inactive", [](Button& b) { b.Object().Parent()->SetActive(false); },
       [](Button& b) { b.Object().Parent()->SetActive(true); }},
      {"component disabled", [](Button& b) { b.SetEnabled(false); }, [](Button& b) { b.SetEnabled(true); }},
      {"not interactable", [](Button& b) { b.interactable = false; }, [](Button& b) { b.interactable = true; }},
  };
  int heard = 0;
  ok->AddListener([&] { ++heard; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil(*ok);
    EXPECT_FALSE(ok->IsUsable());
    EXPECT_FALSE(ok->Click());
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(heard, 0);
    c.mend(*ok);
    EXPECT_TRUE(ok->Click()) << "usable again once mended";
    EXPECT_EQ(heard, 1);
    // Both records are cleared because the click after mending filled them, and the next case
    // expects to start from nothing.
    heard = 0;
    Take();
  }
}

TEST_F(ButtonTest, ListenersCanBeRemovedOneByOneOrAllAtOnce) {
  std::vector<std::string> heard;
  int a = ok->AddListener([&] { heard.push_back("a"); });
  ok->AddListener([&] { heard.push_back("b"); });
  EXPECT_TRUE(ok->RemoveListener(a));
  EXPECT_FALSE(ok->RemoveListener(a));
  ok->Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
  ok->RemoveAllListeners();
  ok->Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
  // Two clicks with three bindings each make six calls.
  EXPECT_EQ(Take().size(), 6u) << "the scene's bindings are not listeners and stay";
}

// On the first click the running listener removes itself and "second", then adds a new one.
// "second" is skipped although the click had already begun, and the new one first runs on the next
// click, when it is the only listener left.
TEST_F(ButtonTest, AListenerChangingTheListDuringAClick) {
  std::vector<std::string> heard;
  ok->AddListener([&] {
    heard.push_back("first");
    ok->RemoveAllListeners();
    ok->AddListener([&] { heard.push_back("added"); });
  });
  ok->AddListener([&] { heard.push_back("second"); });
  ok->Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"first"})) << "removed ones stop, added ones wait";
  ok->Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

// Whether the button is usable is decided before the handlers run, so hiding the dialog halfway
// does not stop the later listener. The next click is refused because the parent is inactive.
TEST_F(ButtonTest, AHandlerThatHidesItsOwnDialogStillFinishesTheClick) {
  ok->AddListener([this] { ok->Object().Parent()->SetActive(false); });
  ok->AddListener([this] { recorder->calls.push_back("after hide"); });
  EXPECT_TRUE(ok->Click());
  EXPECT_EQ(Take().back(), "after hide");
  EXPECT_FALSE(ok->Click()) << "hidden now";
}

TEST_F(ButtonTest, LabelIsTheFirstVisibleText) {
  EXPECT_EQ(ok->Label(), "OK");
  // Label() takes its text from the child object, and a disabled Text does not count, which leaves
  // an empty string.
  Get<Text>("Dialog/Ok/Label")->SetEnabled(false);
  EXPECT_EQ(ok->Label(), "");
}

}  // namespace
}  // namespace hedgerow::uitest
