#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneList.h"
#include "platform/core/Time.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

class AnimationSystem;
class DelayedCalls;
class FrameDrawer;
class Input;
class NoticeBanner;
class PlatformServices;
class PrefStore;
class RoutineRunner;
class SceneLoader;
class Tweens;
class TriggerSystem;

struct EngineConfig {
  std::filesystem::path assetsDir;  // scenes.json, scenes/, templates/, ...
  std::filesystem::path dataDir;    // save.db, the log file, the device id
  std::uint64_t seed = 1;
  bool logToFile = true;
  // A save nobody keeps (a simulated player's): see PrefStoreOptions::scratch.
  bool scratchSave = false;
};

// The runtime: object tree, scenes, lifecycle, frame loop, time and the
// platform services. It knows nothing of the game's rules.
//
// Frame order: pending Starts -> input -> service notifications (the
// services' queue, due reminders) -> fixed steps (FixedUpdate, triggers,
// fixed-step waits) -> Update -> frame and time waits -> delayed calls ->
// tweens -> animation states -> draw -> deferred destroys -> pending scene load.
class Engine {
 public:
  Engine(const Registry& registry, EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- services -----------------------------------------------------------
  const Registry& GetRegistry() const { return registry_; }
  const EngineConfig& Config() const { return config_; }
  Log& GetLog() { return log_; }
  PrefStore& Store() { return *store_; }
  Random& GetRandom() { return random_; }
  const Time& GetTime() const { return time_; }
  Tweens& GetTweens() { return *tweens_; }
  Input& GetInput() { return *input_; }
  SceneLoader& Loader() { return *loader_; }
  RoutineRunner& Routines() { return *routines_; }
  DelayedCalls& Invokes() { return *invokes_; }
  AnimationSystem& Animations() { return *animations_; }
  TriggerSystem& Triggers() { return *triggers_; }

  // The platform services (audio, haptics, clock, web, localisation,
  // notifications, review, analytics, the device id) and the queue through
  // which they reach the game, drained once a frame after input.
  PlatformServices& Services() { return *services_; }
  void SetDrawer(FrameDrawer* drawer) { drawer_ = drawer; }
  // Messages for the player from the engine (the store's notices among
  // them): a banner for a few seconds and one line on stderr.
  NoticeBanner& Notices() { return *notices_; }

  // Selects an available language (Services().Languages().Select): every
  // Text with a text id shows it at once, in the scene, kept objects and
  // hidden panels alike. False (and no change) for a language that is not
  // available.
  bool SelectLanguage(std::string_view code);
  // Looks every Text with a text id up again in the selected language.
  void ResolveTexts();

  // Screen size in pixels (the window's; the canvas when headless).
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  // --- time -----------------------------------------------------------------
  // The game speed: 0 freezes scaled time everywhere.
  void SetTimeScale(double scale);
  double TimeScale() const { return time_.timeScale; }

  // --- scenes ---------------------------------------------------------------
  // Reads assets/scenes.json (or another list). Logs and returns false on a fault.
  bool LoadSceneList(const std::filesystem::path& file);
  void SetSceneList(SceneList list) { scenes_ = std::move(list); }
  const SceneList& Scenes() const { return scenes_; }
  int SceneCount() const { return scenes_.Count(); }
  int ActiveSceneIndex() const { return activeScene_; }
  const std::string& ActiveSceneName() const { return activeSceneName_; }
  // Requests a load at the end of this frame. An unknown index or name is
  // logged and ignored.
  void LoadScene(int index);
  void LoadScene(std::string_view name);
  bool HasPendingSceneLoad() const { return pendingScene_ >= 0; }
  // Builds a scene right now (start-up, tests). On a data fault it logs the
  // error, keeps the current scene and returns false.
  bool LoadSceneNow(int index);
  // Builds a scene from an in-memory document (tests and tools).
  bool LoadSceneDocument(const nlohmann::json& document, const std::string& fileName,
                         int index = 0);

  // A copy of the named template under `parent` (top level when null). Its
  // behaviours get Awake/OnEnable now and Start before the next frame. Null
  // (and a log line) when the template is missing or broken.
  ViewObject* Instantiate(std::string_view templateName, ViewObject* parent,
                          const nlohmann::json& overrides = {});
  // A new empty top-level object in the active scene.
  ViewObject* CreateObject(std::string name);

  // Destroys the object and its children at the end of the frame.
  void Destroy(ViewObject& object);
  // Destroys it now: refs read null at once, memory goes at the end of frame.
  void DestroyImmediate(ViewObject& object);
  // Keeps a top-level object (the top of `object`'s tree) across scene loads.
  void MakePersistent(ViewObject& object);

  // --- finding: objects active in hierarchy, persistent ones first --------
  ViewObject* FindWithTag(std::string_view tag) const;
  std::vector<ViewObject*> FindAllWithTag(std::string_view tag) const;
  ViewObject* FindByName(std::string_view name) const;
  // "/Top/Child/#2" from the top level; inactive objects included.
  ViewObject* FindPath(std::string_view path) const;
  template <typename T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    VisitActive([&](ViewObject& o) {
      if (found == nullptr) found = o.Get<T>();
      return found == nullptr;
    });
    return found;
  }

  // Top-level objects.
  std::vector<ViewObject*> SceneRoots() const;
  std::vector<ViewObject*> PersistentRoots() const;
  // Visits every object in hierarchy order (persistent first); `visit`
  // returns false to stop.
  void Visit(const std::function<bool(ViewObject&)>& visit) const;
  void VisitActive(const std::function<bool(ViewObject&)>& visit) const;
  // Active objects in drawing order: top-level objects by layer (persistent
  // ones before the scene's within a layer), each tree in hierarchy order.
  // The last visited is drawn on top and takes a tap first.
  void VisitDrawOrder(const std::function<bool(ViewObject&)>& visit) const;

  // Calls an operation ("Op" or "Type.Op") on the first component of `target`
  // that has it. The built-in "SetActive" works on any object. False when
  // there is no such operation.
  bool CallOperation(ViewObject& target, std::string_view op, const OpArg& arg = {});

  // --- the frame --------------------------------------------------------
  void Frame(double unscaledDeltaSeconds);
  // OnApplicationQuit to every behaviour, then the store's final checkpoint.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  // True while something moves: routines, tweens, animation states, delayed
  // calls or queued input (the window redraws only then).
  bool IsBusy() const;

  // --- called by ViewObject and Behaviour --------------------------------
  void OnHierarchyChanged() {
    orderDirty_ = true;
    HierarchyChanged();
  }
  // Counts changes to what is in the tree, shown or enabled, and its order:
  // a reader of the tree may keep an answer while it stays the same.
  std::uint64_t HierarchyEpoch() const { return hierarchyEpoch_; }
  void OnActiveChanged(ViewObject& object, bool wasActiveInHierarchy);
  void OnComponentAdded(Behaviour& behaviour);
  void OnBehaviourEnabledChanged(Behaviour& behaviour);

 private:
  void AttachScene(std::vector<std::unique_ptr<ViewObject>> roots, int index,
                   const std::string& name);
  void Awaken(ViewObject& top);
  void SendEnable(Behaviour& b);
  void SendDisable(Behaviour& b);
  void RunDestroy(ViewObject& object);
  void FlushDestroys();
  void RunPendingStarts();
  void RebuildOrder();
  void CollectBehaviours(ViewObject& top, std::vector<Ref<Behaviour>>& out) const;
  void ProcessPendingScene();

  const Registry& registry_;
  EngineConfig config_;
  Log log_;
  std::unique_ptr<PrefStore> store_;
  Random random_;
  Time time_;
  double fixedAccumulator_ = 0;

  std::unique_ptr<ViewObject> persistentRoot_;
  std::unique_ptr<ViewObject> sceneRoot_;
  std::vector<std::unique_ptr<ViewObject>> graveyard_;  // freed at the end of the frame
  std::vector<Ref<ViewObject>> pendingDestroy_;

  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<DelayedCalls> invokes_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<AnimationSystem> animations_;
  std::unique_ptr<TriggerSystem> triggers_;
  std::unique_ptr<Input> input_;

  std::unique_ptr<PlatformServices> services_;
  FrameDrawer* drawer_ = nullptr;
  std::unique_ptr<NoticeBanner> notices_;
  Vec2 screenSize_{1080, 1920};

  SceneList scenes_;
  int activeScene_ = -1;
  std::string activeSceneName_;
  int pendingScene_ = -1;

  bool orderDirty_ = true;
  void HierarchyChanged() {
    startsPending_ = true;
    ++hierarchyEpoch_;
  }
  // Something may have become ready to start (added, woken, shown, enabled).
  bool startsPending_ = true;
  std::uint64_t hierarchyEpoch_ = 0;
  std::vector<Ref<Behaviour>> order_;        // every behaviour in hierarchy order
  std::vector<Ref<Behaviour>> updateOrder_;  // those of them with an Update
  std::vector<Ref<Behaviour>> fixedOrder_;   // those of them with a FixedUpdate
  bool quitRequested_ = false;
  bool quitDone_ = false;
};

}  // namespace fenomen
