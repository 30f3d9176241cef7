/*
 * Runs the menu scene: it picks the opening panels, settles consent and the start of ads, and
 * leads out into the gameplay scenes. Created publishes the Instance that other menu code looks up
 * and attaches the core runtime, which FirstFrame then relies on for remote values and analytics.
 * Scene changes go through LoadScene, which prefers the scene's loader and falls back to the
 * engine. The consent flag read at scene start is the same one that a withdrawal clears.
 */
#include "menus/MenuManager.h"

#include "core/Constants.h"
#include "core/CoreRuntime.h"
#include "core/CustomAnalytics.h"
#include "core/DataManager.h"
#include "core/GameNumbers.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "menus/LevelSelection_ViewPresenter.h"
#include "menus/MainMenu_ViewPresenter.h"
#include "menus/MenuAds.h"
#include "menus/TopPanel_ViewPresenter.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "startup/SceneManager.h"

namespace hedgerow {

namespace {

// Switches the object that owns the component; an unset reference is skipped, so a scene may leave
// a panel out.
template <class T>
void SetActive(const Ref<T>& component, bool active) {
  if (component) component->Object().SetActive(active);
}

}  // namespace

// Each string is the name a member is registered under, separate from the C++ identifier, so
// renaming the member does not rename the string.
void MenuManager::Reflect(TypeBuilder<MenuManager>& b) {
  b.Field("ad_Loading", &MenuManager::ad_Loading)
      .Field("nativeAD_MainMenu_GB", &MenuManager::nativeAD_MainMenu_GB)
      .Field("_modeSelection", &MenuManager::_modeSelection)
      .Field("_levelSelection_Panel_1", &MenuManager::_levelSelection_Panel_1)
      .Field("_levelSelection_Panel_2", &MenuManager::_levelSelection_Panel_2)
      .Field("_levelSelection_Panel_3", &MenuManager::_levelSelection_Panel_3)
      .Field("_levelSelection_Panel_6", &MenuManager::_levelSelection_Panel_6)
      .Field("_levelSelection_Panel_7", &MenuManager::_levelSelection_Panel_7)
      .Field("_levelSelection_Panel_8", &MenuManager::_levelSelection_Panel_8)
      .Field("MainMenuPanel", &MenuManager::MainMenuPanel)
      .Field("_levelSelection_Panel", &MenuManager::_levelSelection_Panel)
      .Field("TopPanel", &MenuManager::TopPanel)
      .Field("GunSelectionPanel", &MenuManager::GunSelectionPanel)
      .Field("loadingScreen", &MenuManager::loadingScreen)
      .Field("modeSelection", &MenuManager::modeSelection)
      .Field("SettingsPopup", &MenuManager::SettingsPopup)
      .Field("GDPRPopup", &MenuManager::GDPRPopup)
      .Field("AccetptButton", &MenuManager::AccetptButton)
      .Field("AfterAccetpt", &MenuManager::AfterAccetpt)
      .Field("OkButton", &MenuManager::OkButton)
      .Field("AfterOk", &MenuManager::AfterOk)
      .Op("OnClick_LevelMode", &MenuManager::OnClick_LevelMode)
      .Op("LoadScene", &MenuManager::LoadScene)
      .Op("Ad_Loading_CallBack", &MenuManager::Ad_Loading_CallBack)
      .Op("OnWithdrawButtonClicked", &MenuManager::OnWithdrawButtonClicked)
      .Op("OnSettingsYesClicked", &MenuManager::OnSettingsYesClicked);
}

void MenuManager::Created() {
  // Overwritten without a check, so the controller created last is the one other code sees.
  Instance = this;
  CoreRuntime::Attach(GetEngine());  // analytics and remote values work through it
}

void MenuManager::FirstFrame() {
  // After a mission's "Next" the player goes straight back to choosing a gun.
  if (Constants::nextButtonPressed) {
    SetActive(MainMenuPanel, false);
    SetActive(TopPanel, true);
    SetActive(GunSelectionPanel, true);
  } else {
    SetActive(MainMenuPanel, true);
    SetActive(TopPanel, true);
    SetActive(GunSelectionPanel, false);
    SetActive(_levelSelection_Panel, false);
  }

  menuStack.clear();

  // A nonzero stored value counts as consent. With 0 neither the ads nor the remote values are
  // started here, and the pop-up opens instead.
  if (SettingsKeys::GDRPEnable.Read(GetEngine().Store()) != 0) {
    GetEngine().GetServices().Ads().Initialize(true);
    RemoteValues::Instance().iniliaze();
    SetActive(GDPRPopup, false);
  } else {
    SetActive(GDPRPopup, true);
  }

  CustomAnalytics::logDesignEvent("Main_Menu_Screen");
}

void MenuManager::OnClick_LevelMode(int mode) {
  // The mode is handed to DataManager before the load begins. Mode 1 has a scene of its own; every
  // other value shares the common one.
  if (DataManager* data = DataManager::Instance.Get()) data->SetEnvironment_Selected(mode);
  SetActive(loadingScreen, true);
  LoadScene(mode == 1 ? "Scene_Gameplay_SnowForest" : "Scene_Gameplay");
}

void MenuManager::LoadScene(std::string sceneName) {
  // A scene the build does not ship would leave the player behind a loading screen for good.
  if (!GetEngine().GetContent().HasScene(sceneName)) {
    GetEngine().GetLog().Warning("MenuManager: the scene " + sceneName + " is not in the content; the menu stays");
    SetActive(loadingScreen, false);
    return;
  }
  // Repeated here for callers that have not shown the loading screen themselves.
  SetActive(loadingScreen, true);
  if (SceneManager* loader = SceneManager::Instance.Get()) {
    loader->LoadNewSceneAsychronous(sceneName, SceneManager::kPrimaryMouseButton, true);
    return;
  }
  // A menu scene without the loader still has to leave; the engine's own background load
  // activates the scene as soon as it is loaded.
  GetEngine().GetLog().Warning("MenuManager: no scene loader in the scene, loading " + sceneName + " directly");
  GetEngine().LoadSceneAsync(sceneName);
}

void MenuManager::Ad_Loading_CallBack() {
  MenuAds::ShowBanner(AdPlacement::MenuBanner);
  MenuAds::ShowNative(nativeAD_MainMenu_GB.Get(), MenuAds::kNativePlacement);
}

void MenuManager::OnWithdrawButtonClicked() { SetActive(SettingsPopup, true); }

// Puts the pop-up back into its unanswered state: both buttons visible, both of their after-states
// hidden.
void MenuManager::OnSettingsYesClicked() {
  SetActive(SettingsPopup, false);
  SetActive(GDPRPopup, true);
  SetActive(AccetptButton, true);
  SetActive(OkButton, true);
  SetActive(AfterAccetpt, false);
  SetActive(AfterOk, false);
  // The withdrawal is stored at once: otherwise the next start would begin with consent again,
  // and a pop-up opening for the first time would pass itself through on the old answer.
  SettingsKeys::GDRPEnable.Write(GetEngine().Store(), 0);
  // FirstFrame makes no Initialize call while the stored value is 0, so the ad service is told of
  // the withdrawal here.
  GetEngine().GetServices().Ads().Initialize(false);
}

// Mode numbers and panel suffixes do not line up: mode 0 gives panel 1, but mode 7 gives panel 6.
// Modes 3 to 6 fall through to the empty reference.
Ref<GameObject> MenuManager::LevelSelectionPanelOfMode(int mode) const {
  switch (mode) {
    case 0:
      return _levelSelection_Panel_1;
    case 1:
      return _levelSelection_Panel_2;
    case 2:
      return _levelSelection_Panel_3;
    case 7:
      return _levelSelection_Panel_6;
    case 8:
      return _levelSelection_Panel_7;
    case 9:
      return _levelSelection_Panel_8;
    default:
      return nullptr;
  }
}

// Panels the scene left unset stay in the result as empty references, so a caller has to test each
// entry.
std::vector<Ref<GameObject>> MenuManager::LevelSelectionPanels() const {
  return {_levelSelection_Panel_1, _levelSelection_Panel_2, _levelSelection_Panel_3,
          _levelSelection_Panel_6, _levelSelection_Panel_7, _levelSelection_Panel_8};
}

// A null panel is dropped, so it never takes up a step of the way back.
void MenuManager::PushMenu(GameObject* panel) {
  if (panel) menuStack.emplace_back(panel);
}

Ref<GameObject> MenuManager::PopMenu() {
  if (menuStack.empty()) return nullptr;
  // Copied first, because pop_back destroys the element that back() refers to. After pushing A and
  // then B, the first pop gives B.
  Ref<GameObject> top = menuStack.back();
  menuStack.pop_back();
  return top;
}

}  // namespace hedgerow
