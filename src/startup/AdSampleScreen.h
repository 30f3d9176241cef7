#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/services/AdService.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace hedgerow {

// The ad service's test screen: its buttons ask for each kind of ad by placement, and every
// answer of the service (each notification, and the rewarded-availability reply) is written to
// the engine log and shown on the screen, newest last.
class AdSampleScreen : public Component {
 public:
  Ref<Text> lastAnswer;          // the newest answer
  Ref<Text> answers;             // the newest `shownAnswers` answers, one a line
  Ref<Toggle> consentToggle;     // the consent flag for Initialize; off when unset
  Ref<GameObject> nativeAnchor;  // natives are laid out over it
  Ref<GameObject> iconAnchor;    // icons are laid out over it
  int shownAnswers = 8;

  void Activated() override;
  void Deactivated() override;
  void Destroyed() override;

  void Initialize();
  void ShowBannerInFirstView(int placement);
  void ShowBannerInSecondView(int placement);
  void HideBanner();
  void ShowInterstitial(int placement);
  void ShowNative(int placement);
  void HideNative(int placement);
  void ShowIcon(int placement);
  void HideIcon(int placement);
  void CheckRewarded(int placement);
  void LoadRewarded(int placement);
  void ShowRewarded(int placement);

  // Everything written since the screen opened, oldest first.
  const std::vector<std::string>& History() const { return history_; }

  static void Reflect(TypeBuilder<AdSampleScreen>& b) {
    b.Field("lastAnswer", &AdSampleScreen::lastAnswer)
        .Field("answers", &AdSampleScreen::answers)
        .Field("consentToggle", &AdSampleScreen::consentToggle)
        .Field("nativeAnchor", &AdSampleScreen::nativeAnchor)
        .Field("iconAnchor", &AdSampleScreen::iconAnchor)
        .Field("shownAnswers", &AdSampleScreen::shownAnswers)
        .Op("Initialize", &AdSampleScreen::Initialize)
        .Op("ShowBannerInFirstView", &AdSampleScreen::ShowBannerInFirstView)
        .Op("ShowBannerInSecondView", &AdSampleScreen::ShowBannerInSecondView)
        .Op("HideBanner", &AdSampleScreen::HideBanner)
        .Op("ShowInterstitial", &AdSampleScreen::ShowInterstitial)
        .Op("ShowNative", &AdSampleScreen::ShowNative)
        .Op("HideNative", &AdSampleScreen::HideNative)
        .Op("ShowIcon", &AdSampleScreen::ShowIcon)
        .Op("HideIcon", &AdSampleScreen::HideIcon)
        .Op("CheckRewarded", &AdSampleScreen::CheckRewarded)
        .Op("LoadRewarded", &AdSampleScreen::LoadRewarded)
        .Op("ShowRewarded", &AdSampleScreen::ShowRewarded);
  }

 private:
  AdService& Ads() const;
  void Answer(const std::string& line);
  void Problem(const std::string& line);
  void Show(const std::string& line);
  std::string Describe(const AdEvent& e) const;
  // Banner views live in the service; a view this screen made is made again if it is gone.
  int EnsureView(int& view, const char* name);
  void Subscribe();
  void Unsubscribe();

  int firstView_ = -1;
  int secondView_ = -1;
  std::vector<std::string> history_;
  std::deque<std::string> shown_;
  std::uint64_t initToken_ = 0;
  std::vector<std::pair<Event<const AdEvent&>*, std::uint64_t>> tokens_;
};

}  // namespace hedgerow
