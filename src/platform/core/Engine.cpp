/*
 * Owns two object trees, one emptied at each scene load and one kept, and drives their behaviours
 * through their lifecycle and the frame. New objects are built apart, attached, then sent Awake
 * and OnEnable by Awaken; Start follows at the beginning of a later frame. Destruction runs the
 * callbacks, detaches the tree and parks its memory until FlushDestroys. Callbacks may change the
 * trees at almost any point, so the lifecycle walks go over lists of Refs and check each one again
 * before using it, and orderDirty_ tells when the update lists must be rebuilt.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <system_error>

#include "platform/core/AnimationSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/FrameDrawer.h"
#include "platform/core/Input.h"
#include "platform/core/NoticeBanner.h"
#include "platform/core/OperationLookup.h"
#include "platform/core/PrefStore.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Text.h"
#include "platform/core/TriggerSystem.h"
#include "platform/core/Tweens.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

namespace {
constexpr const char* kPersistentName = "[persistent]";
constexpr const char* kSceneName = "[scene]";
// A long stall (a debugger, a suspended laptop) must not run minutes of
// fixed steps in one frame.
constexpr double kMaxFrameSeconds = 0.25;
}  // namespace

Engine::Engine(const Registry& registry, EngineConfig config)
    : registry_(registry), config_(std::move(config)), random_(config_.seed) {
  // Every engine starts the game's process-wide switches from their defaults.
  registry_.ResetStatics();
  // With an error code a failure to create the folder throws nothing, and construction goes on.
  std::error_code ec;
  if (!config_.dataDir.empty()) std::filesystem::create_directories(config_.dataDir, ec);
  if (config_.logToFile && !config_.dataDir.empty()) log_.SetFile(config_.dataDir / "fenomen.log");

  persistentRoot_ = std::make_unique<ViewObject>(*this, kPersistentName);
  // The container mark tells the two holders apart from game objects; MakePersistent stops
  // climbing when it meets one.
  persistentRoot_->isContainer_ = true;
  sceneRoot_ = std::make_unique<ViewObject>(*this, kSceneName);
  sceneRoot_->isContainer_ = true;

  PrefStoreOptions storeOptions;
  storeOptions.scratch = config_.scratchSave;
  store_ = std::make_unique<PrefStore>(config_.dataDir, log_, storeOptions);
  loader_ = std::make_unique<SceneLoader>(*this, config_.assetsDir);
  routines_ = std::make_unique<RoutineRunner>();
  invokes_ = std::make_unique<DelayedCalls>();
  tweens_ = std::make_unique<Tweens>(*this);
  animations_ = std::make_unique<AnimationSystem>(*this);
  triggers_ = std::make_unique<TriggerSystem>(*this);
  input_ = std::make_unique<Input>(*this);
  notices_ = std::make_unique<NoticeBanner>(*this);

  // The services are handed the log and the store, so the store has to be created before them.
  services_ = std::make_unique<PlatformServices>(
      ServicesConfig{config_.assetsDir, config_.dataDir, config_.logToFile}, log_, *store_);
  // Whoever selects a language (the settings' button, a tool), every text
  // with an id shows it at once.
  services_->Languages().OnSelected([this](const std::string&) { ResolveTexts(); });
}

Engine::~Engine() {
  // Behaviours get OnDisable/OnDestroy while the store and services still exist.
  for (ViewObject* top : SceneRoots())
    RunDestroy(*top);
  for (ViewObject* top : PersistentRoots())
    RunDestroy(*top);
  // The objects are freed first, so their destructors run while the systems below still exist.
  // RunDestroy needs the routines and delayed calls, which is why those go only after the trees.
  graveyard_.clear();
  input_.reset();
  triggers_.reset();
  animations_.reset();
  tweens_.reset();
  invokes_.reset();
  routines_.reset();
  if (store_) store_->Close();
}

bool Engine::SelectLanguage(std::string_view code) {
  return services_->Languages().Select(code);
}

// Hidden objects are included, so a closed panel already has the new language when it opens.
void Engine::ResolveTexts() {
  Visit([](ViewObject& object) {
    for (const auto& component : object.Components()) {
      if (auto* text = dynamic_cast<Text*>(component.get())) text->Resolve();
    }
    return true;
  });
}

// A negative scale counts as 0, which pauses the game: scaled time and fixed steps stand still,
// while Update keeps running with a deltaTime of 0.
void Engine::SetTimeScale(double scale) {
  time_.timeScale = scale < 0 ? 0 : scale;
}

// --- scenes -------------------------------------------------------------------

bool Engine::LoadSceneList(const std::filesystem::path& file) {
  try {
    scenes_ = SceneList::Load(file);
    return true;
  } catch (const SceneDataError& e) {
    log_.Error("scene list: {}", e.what());
    return false;
  }
}

// Only notes the index; the switch happens at the end of the frame, so the behaviour asking for it
// is not destroyed in the middle of its own call. Of several requests in one frame the last valid
// one wins.
void Engine::LoadScene(int index) {
  if (scenes_.At(index) == nullptr) {
    log_.Warning("LoadScene: no scene at index {} (the list has {})", index, scenes_.Count());
    return;
  }
  pendingScene_ = index;
}

void Engine::LoadScene(std::string_view name) {
  const SceneEntry* entry = scenes_.Named(name);
  if (entry == nullptr) {
    log_.Warning("LoadScene: no scene named \"{}\"", name);
    return;
  }
  pendingScene_ = entry->index;
}

bool Engine::LoadSceneNow(int index) {
  const SceneEntry* entry = scenes_.At(index);
  if (entry == nullptr) {
    log_.Warning("LoadScene: no scene at index {} (the list has {})", index, scenes_.Count());
    return false;
  }
  // The new scene is built completely before the old one is touched, so bad scene data leaves the
  // current scene running.
  std::vector<std::unique_ptr<ViewObject>> roots;
  try {
    roots = loader_->BuildScene(*entry);
  } catch (const SceneDataError& e) {
    log_.Error("scene \"{}\" not loaded: {}", entry->name, e.what());
    return false;
  }
  AttachScene(std::move(roots), entry->index, entry->name);
  return true;
}

bool Engine::LoadSceneDocument(const nlohmann::json& document, const std::string& fileName,
                               int index) {
  std::vector<std::unique_ptr<ViewObject>> roots;
  try {
    roots = loader_->BuildSceneDocument(document, fileName);
  } catch (const SceneDataError& e) {
    log_.Error("scene \"{}\" not loaded: {}", fileName, e.what());
    return false;
  }
  // The index need not be in the scene list; the file name then serves as the scene's name.
  const SceneEntry* entry = scenes_.At(index);
  AttachScene(std::move(roots), index, entry != nullptr ? entry->name : fileName);
  return true;
}

// Takes ownership of finished but unattached roots and swaps them in for the current scene.
// SceneRoots returns a copy of the list, which matters because RunDestroy takes each root out of
// the holder's children while the loop runs.
void Engine::AttachScene(std::vector<std::unique_ptr<ViewObject>> roots, int index,
                         const std::string& name) {
  // The old scene goes first: every object not kept across loads.
  for (ViewObject* top : SceneRoots())
    RunDestroy(*top);
  activeScene_ = index;
  activeSceneName_ = name;
  // Refs rather than pointers, because an Awake of one root may destroy another.
  std::vector<Ref<ViewObject>> added;
  for (auto& root : roots) {
    root->parent_ = sceneRoot_.get();
    added.emplace_back(root.get());
    sceneRoot_->children_.push_back(std::move(root));
  }
  orderDirty_ = true;
  HierarchyChanged();
  // Marked roots move to the kept tree before any Awake runs, so callbacks find every new object
  // already in its final place.
  for (auto& top : added) {
    if (ViewObject* o = top.Get()) {
      if (loader_->IsMarkedPersistent(*o)) MakePersistent(*o);
    }
  }
  for (auto& top : added) {
    if (ViewObject* o = top.Get()) Awaken(*o);
  }
}

// Returns null when the template can't be built; without a parent the copy becomes a top object of
// the scene. Awake and OnEnable have run by the time it returns. If one of them destroyed the
// copy, the pointer still refers to memory held until the next flush.
ViewObject* Engine::Instantiate(std::string_view templateName, ViewObject* parent,
                                const nlohmann::json& overrides) {
  std::unique_ptr<ViewObject> copy;
  try {
    copy = loader_->BuildTemplate(templateName, overrides);
  } catch (const SceneDataError& e) {
    log_.Error("template \"{}\" not created: {}", templateName, e.what());
    return nullptr;
  }
  ViewObject* holder = parent != nullptr ? parent : sceneRoot_.get();
  ViewObject* raw = copy.get();
  copy->parent_ = holder;
  holder->children_.push_back(std::move(copy));
  orderDirty_ = true;
  HierarchyChanged();
  Awaken(*raw);
  return raw;
}

ViewObject* Engine::CreateObject(std::string name) {
  return sceneRoot_->CreateChild(std::move(name));
}

// Only whole top-level trees are kept, so asking for C in A/B/C moves A with everything below it.
void Engine::MakePersistent(ViewObject& object) {
  ViewObject* top = &object;
  while (top->parent_ != nullptr && !top->parent_->isContainer_)
    top = top->parent_;
  if (top->parent_ != sceneRoot_.get()) return;  // already kept, or not attached
  auto& from = sceneRoot_->children_;
  auto it = std::find_if(from.begin(), from.end(), [top](const auto& c) { return c.get() == top; });
  if (it == from.end()) return;
  // Ownership is taken out before the erase, which would otherwise delete the tree.
  auto owned = std::move(*it);
  from.erase(it);
  owned->parent_ = persistentRoot_.get();
  persistentRoot_->children_.push_back(std::move(owned));
  orderDirty_ = true;
  HierarchyChanged();
}

// --- lifecycle ----------------------------------------------------------------

void Engine::CollectBehaviours(ViewObject& top, std::vector<Ref<Behaviour>>& out) const {
  // An object's own components come before those of its children, depth first. Awake, the updates
  // and the destroy callbacks all inherit this order.
  for (const auto& c : top.components_)
    out.emplace_back(c.get());
  for (const auto& child : top.children_)
    CollectBehaviours(*child, out);
}

// The flag is set before the callback, so an OnEnable that hides its own object still gets the
// matching OnDisable.
void Engine::SendEnable(Behaviour& b) {
  b.enableSent_ = true;
  b.OnEnable();
}

void Engine::SendDisable(Behaviour& b) {
  b.enableSent_ = false;
  b.OnDisable();
}

// Sends what is still owed to a tree that was attached or shown: Awake once in a lifetime,
// OnEnable once per showing. Behaviours on inactive objects are passed over and get theirs when
// the object is first shown.
void Engine::Awaken(ViewObject& top) {
  HierarchyChanged();
  std::vector<Ref<Behaviour>> list;
  CollectBehaviours(top, list);
  for (auto& ref : list) {
    Behaviour* b = ref.Get();
    if (b == nullptr || !b->object_->ActiveInHierarchy()) continue;
    // A disabled behaviour on an active object still gets Awake; only its OnEnable waits.
    if (!b->awoken_) {
      b->awoken_ = true;
      b->Awake();
    }
    // Awake may have destroyed the behaviour, disabled it or hidden its object, so everything is
    // checked again.
    b = ref.Get();
    if (b != nullptr && b->enabled_ && !b->enableSent_ && b->object_->ActiveInHierarchy()) {
      SendEnable(*b);
    }
  }
}

void Engine::OnComponentAdded(Behaviour& behaviour) {
  orderDirty_ = true;
  HierarchyChanged();
  ViewObject& o = behaviour.GetObject();
  // On a detached or hidden object nothing is sent yet; Awaken does it once the object is attached
  // and active.
  if (!o.IsAttached() || !o.ActiveInHierarchy()) return;
  Ref<Behaviour> ref(behaviour);
  behaviour.awoken_ = true;
  behaviour.Awake();
  if (ref && behaviour.enabled_ && !behaviour.enableSent_ && o.ActiveInHierarchy()) {
    SendEnable(behaviour);
  }
}

void Engine::OnActiveChanged(ViewObject& object, bool wasActiveInHierarchy) {
  if (!object.IsAttached()) return;
  HierarchyChanged();
  // If a parent is still hidden, Awaken finds the object inactive and sends nothing.
  if (!wasActiveInHierarchy) {
    Awaken(object);
    return;
  }
  std::vector<Ref<Behaviour>> list;
  CollectBehaviours(object, list);
  for (auto& ref : list) {
    Behaviour* b = ref.Get();
    if (b == nullptr) continue;
    // A hidden panel must not keep animating into its next showing.
    routines_->StopAll(*b);
    if (b->enableSent_) SendDisable(*b);
  }
}

// Does for one behaviour what Awaken and OnActiveChanged do for a tree, but its routines are not
// stopped when it is disabled.
void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
  HierarchyChanged();
  ViewObject& o = b.GetObject();
  if (!o.IsAttached() || !o.ActiveInHierarchy()) return;
  if (b.enabled_) {
    Ref<Behaviour> ref(b);
    if (!b.awoken_) {
      b.awoken_ = true;
      b.Awake();
    }
    if (ref && !b.enableSent_) SendEnable(b);
  } else if (b.enableSent_) {
    SendDisable(b);
  }
}

// Ends a whole tree in fixed stages: OnDisable, the destroyed mark, the stop of routines and
// delayed calls with OnDestroy, the end of life, and the detaching. A second call for a tree
// already marked returns at once, so the same object may be queued or listed twice.
void Engine::RunDestroy(ViewObject& object) {
  if (object.destroyed_) return;
  std::vector<Ref<Behaviour>> list;
  CollectBehaviours(object, list);
  std::vector<ViewObject*> objects;
  std::function<void(ViewObject&)> mark = [&](ViewObject& o) {
    o.destroyed_ = true;
    objects.push_back(&o);
    for (auto& c : o.children_)
      mark(*c);
  };
  // Disable callbacks see the tree as it was, then everything is marked dead.
  for (auto& ref : list) {
    if (Behaviour* b = ref.Get(); b != nullptr && b->enableSent_) SendDisable(*b);
  }
  mark(object);
  for (auto& ref : list) {
    Behaviour* b = ref.Get();
    if (b == nullptr) continue;
    routines_->StopAll(*b);
    invokes_->Cancel(*b);
    // A behaviour that never got Awake gets no OnDestroy either, and the flag set beforehand keeps
    // it to one call.
    if (b->awoken_ && !b->destroySent_) {
      b->destroySent_ = true;
      b->OnDestroy();
    }
  }
  // A loop of its own, so that no behaviour's life is ended here before the OnDestroy calls of the
  // whole tree are done.
  for (auto& ref : list) {
    if (Behaviour* b = ref.Get()) b->EndLife();
  }
  for (ViewObject* o : objects)
    o->EndLife();
  // Detach now; the memory goes at the end of the frame.
  if (ViewObject* parent = object.parent_) {
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&object](const auto& c) { return c.get() == &object; });
    if (it != siblings.end()) {
      // The caller may be a method of this very object, so its memory must outlive the call.
      graveyard_.push_back(std::move(*it));
      siblings.erase(it);
    }
  }
  orderDirty_ = true;
  HierarchyChanged();
}

// The object stays in the tree and active until the flush at the end of the frame.
void Engine::Destroy(ViewObject& object) {
  if (object.destroyed_) return;
  pendingDestroy_.emplace_back(object);
}

void Engine::DestroyImmediate(ViewObject& object) {
  RunDestroy(object);
}

void Engine::FlushDestroys() {
  // An OnDestroy may queue further objects. Each batch is moved out before it is walked, so the
  // queue can grow meanwhile, and the loop runs until none are left.
  while (!pendingDestroy_.empty()) {
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : pending) {
      if (ViewObject* o = ref.Get()) RunDestroy(*o);
    }
  }
  graveyard_.clear();
}

// Kept objects come before those of the scene. Inactive behaviours are listed too, since activity
// is checked at the moment of each call.
void Engine::RebuildOrder() {
  if (!orderDirty_) return;
  order_.clear();
  CollectBehaviours(*persistentRoot_, order_);
  CollectBehaviours(*sceneRoot_, order_);
  updateOrder_.clear();
  fixedOrder_.clear();
  for (const Ref<Behaviour>& ref : order_) {
    const TypeInfo* type = ref->Type();
    // Without type information it is unknown which updates a behaviour has, so it goes into both
    // lists.
    if (type == nullptr || type->hasUpdate) updateOrder_.push_back(ref);
    if (type == nullptr || type->hasFixedUpdate) fixedOrder_.push_back(ref);
  }
  orderDirty_ = false;
}

void Engine::RunPendingStarts() {
  // Nothing can have become ready to start unless something was added,
  // woken, shown or enabled since the last look: most frames skip the walk.
  if (!startsPending_) return;
  // Cleared before the walk, so that a request raised by one of the Start calls stands for the
  // next frame.
  startsPending_ = false;
  RebuildOrder();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Behaviour* b = order_[i].Get();
    // Those still hidden or disabled are passed over and stay unstarted until a later walk finds
    // them active.
    if (b == nullptr || b->started_ || !b->awoken_ || !b->IsActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
}

void Engine::ProcessPendingScene() {
  if (pendingScene_ < 0) return;
  const int index = pendingScene_;
  // Reset before loading, so a LoadScene called from an Awake of the new scene is kept and carried
  // out a frame later.
  pendingScene_ = -1;
  LoadSceneNow(index);
}

// --- finding ------------------------------------------------------------------

std::vector<ViewObject*> Engine::SceneRoots() const {
  std::vector<ViewObject*> out;
  for (const auto& c : sceneRoot_->children_)
    out.push_back(c.get());
  return out;
}

std::vector<ViewObject*> Engine::PersistentRoots() const {
  std::vector<ViewObject*> out;
  for (const auto& c : persistentRoot_->children_)
    out.push_back(c.get());
  return out;
}

namespace {
// False means the visitor asked to stop, and it ends the walk at every level. An inactive object
// is skipped with all its children but returns true, so its siblings are still visited. The walk
// runs over the live child lists, so a visitor must not add or remove objects.
bool VisitTree(ViewObject& o, bool activeOnly, const std::function<bool(ViewObject&)>& visit) {
  if (activeOnly && !o.ActiveSelf()) return true;
  if (!visit(o)) return false;
  for (const auto& c : o.Children()) {
    if (!VisitTree(*c, activeOnly, visit)) return false;
  }
  return true;
}
}  // namespace

void Engine::Visit(const std::function<bool(ViewObject&)>& visit) const {
  for (const auto& c : persistentRoot_->children_) {
    if (!VisitTree(*c, false, visit)) return;
  }
  for (const auto& c : sceneRoot_->children_) {
    if (!VisitTree(*c, false, visit)) return;
  }
}

void Engine::VisitActive(const std::function<bool(ViewObject&)>& visit) const {
  for (const auto& c : persistentRoot_->children_) {
    if (!VisitTree(*c, true, visit)) return;
  }
  for (const auto& c : sceneRoot_->children_) {
    if (!VisitTree(*c, true, visit)) return;
  }
}

void Engine::VisitDrawOrder(const std::function<bool(ViewObject&)>& visit) const {
  std::vector<ViewObject*> tops;
  tops.reserve(persistentRoot_->children_.size() + sceneRoot_->children_.size());
  for (const auto& c : persistentRoot_->children_)
    tops.push_back(c.get());
  for (const auto& c : sceneRoot_->children_)
    tops.push_back(c.get());
  // Only the layers of top objects count. The sort is stable, so on equal layers kept objects come
  // before scene objects: kept 5 with scene 0 and 5 gives scene 0, kept 5, scene 5.
  std::stable_sort(tops.begin(), tops.end(),
                   [](const ViewObject* a, const ViewObject* b) { return a->layer < b->layer; });
  for (ViewObject* top : tops) {
    if (!VisitTree(*top, true, visit)) return;
  }
}

// Finds active objects only and stops at the first match, looking through the kept objects before
// the scene.
ViewObject* Engine::FindWithTag(std::string_view tag) const {
  ViewObject* found = nullptr;
  VisitActive([&](ViewObject& o) {
    if (o.Tag() == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<ViewObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<ViewObject*> found;
  VisitActive([&](ViewObject& o) {
    if (o.Tag() == tag) found.push_back(&o);
    return true;
  });
  return found;
}

ViewObject* Engine::FindByName(std::string_view name) const {
  ViewObject* found = nullptr;
  VisitActive([&](ViewObject& o) {
    if (o.Name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

ViewObject* Engine::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const auto slash = path.find('/');
  // "/Menu/Panel/Title" is split into the top object "Menu" and the rest "Panel/Title".
  const std::string_view top = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  // The active scene first, then the objects kept across loads.
  for (const ViewObject* holder : {sceneRoot_.get(), persistentRoot_.get()}) {
    if (ViewObject* root = holder->Find(top)) {
      // A top object of the right name without the rest below it does not end the search; the kept
      // objects get their turn.
      if (ViewObject* found = root->Find(rest)) return found;
    }
  }
  return nullptr;
}

bool Engine::CallOperation(ViewObject& target, std::string_view op, const OpArg& arg) {
  const FoundOperation found = FindOperationOn(target, op);
  if (!found) {
    log_.Warning("no operation \"{}\" on {}", op, target.Path());
    return false;
  }
  found.Call(target, arg);
  return true;
}

// --- the frame ----------------------------------------------------------------

void Engine::Frame(double unscaledDeltaSeconds) {
  const double dt = std::clamp(unscaledDeltaSeconds, 0.0, kMaxFrameSeconds);
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  const double scaled = dt * time_.timeScale;
  time_.time += scaled;

  // Runs ahead of all updates, so whatever was woken since the last frame gets its Start before
  // its first Update.
  RunPendingStarts();
  input_->Process();
  services_->Pump(time_.unscaledTime);

  // Scaled time is saved up and spent in whole steps. If the step were 0.02, a frame of 0.05 would
  // run two and carry 0.01 over; the small tolerance keeps rounding from putting off a step that
  // is due.
  fixedAccumulator_ += scaled;
  while (fixedAccumulator_ + 1e-9 >= Time::kFixedStep) {
    fixedAccumulator_ -= Time::kFixedStep;
    time_.fixedStepCount++;
    time_.fixedTime += Time::kFixedStep;
    // Behaviours read the step length as deltaTime during fixed steps; the frame's own value is
    // put back after the loop.
    time_.deltaTime = Time::kFixedStep;
    RebuildOrder();
    for (std::size_t i = 0; i < fixedOrder_.size(); ++i) {
      Behaviour* b = fixedOrder_[i].Get();
      if (b != nullptr && b->started_ && b->IsActiveAndEnabled()) b->FixedUpdate();
    }
    triggers_->Step();
    routines_->ResumeFixedStep(time_);
  }
  time_.deltaTime = scaled;

  RebuildOrder();
  for (std::size_t i = 0; i < updateOrder_.size(); ++i) {
    // Looked up at its turn, because an earlier Update may have destroyed, hidden or disabled this
    // one.
    Behaviour* b = updateOrder_[i].Get();
    if (b != nullptr && b->started_ && b->IsActiveAndEnabled()) b->Update();
  }
  // Routines, delayed calls, tweens and animations follow the updates and precede drawing, so the
  // picture shows this frame's final values.
  routines_->ResumeFrame(time_);
  invokes_->Update(time_.time);
  tweens_->Update(scaled);
  animations_->Update(scaled);
  if (drawer_ != nullptr) drawer_->Draw(*this);
  FlushDestroys();
  // The scene is switched when this frame's behaviour calls are over. The second flush frees the
  // old scene's memory, which AttachScene left in the graveyard.
  if (pendingScene_ >= 0) {
    ProcessPendingScene();
    FlushDestroys();
  }
  store_->Tick();
  if (auto notice = store_->TakeStoreNotice()) {
    notices_->Show(notice->text, notice->textId, notice->args);
  }
  // Unscaled time lets a notice run its course while the game is paused.
  notices_->Update(time_.unscaledTime);
}

// Tells whether work is still under way or queued. A repeating delayed call counts until it is
// cancelled or its owner is gone.
bool Engine::IsBusy() const {
  return routines_->Count() > 0 || tweens_->Busy() || animations_->Busy() ||
         invokes_->Count() > 0 || input_->HasQueued() || input_->FeedbackBusy() ||
         pendingScene_ >= 0 || !pendingDestroy_.empty() || services_->Queue().Pending();
}

void Engine::Quit() {
  if (quitDone_) return;
  // Set before the callbacks, so an OnApplicationQuit that calls Quit again returns at once.
  quitDone_ = true;
  quitRequested_ = true;
  RebuildOrder();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Behaviour* b = order_[i].Get();
    if (b != nullptr && b->awoken_ && b->GetObject().ActiveInHierarchy()) b->OnApplicationQuit();
  }
  // Closed after the callbacks, so that they can still write to the store.
  store_->Close();
}

}  // namespace fenomen
