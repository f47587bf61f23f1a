#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"

namespace fenomen::test {

// A behaviour that writes "<label>:<event>" into a shared journal for every
// lifecycle call and for its operations, so tests can read the order.
class Recorder : public Behaviour {
 public:
  std::string label = "?";
  // Shared by every recorder; tests clear it first.
  static inline std::vector<std::string> journal;
  // Lifecycle calls are noted only while this is set.
  static inline bool noteLifecycle = true;

  void Awake() override { Life("Awake"); }
  void OnEnable() override { Life("OnEnable"); }
  void Start() override { Life("Start"); }
  void FixedUpdate() override { Life("FixedUpdate"); }
  void Update() override { Life("Update"); }
  void OnDisable() override { Life("OnDisable"); }
  void OnDestroy() override { Life("OnDestroy"); }
  void OnApplicationQuit() override { Life("OnApplicationQuit"); }

  void Ping() { Note("Ping"); }
  void PingInt(int v) { Note("PingInt" + std::to_string(v)); }
  void PingText(const std::string& v) { Note("PingText" + v); }

  void Note(const std::string& what) { journal.push_back(label + ":" + what); }
  void Life(const std::string& what) {
    if (noteLifecycle) Note(what);
  }

  static void Register(Registry& registry) {
    registry.Add<Recorder>("Recorder")
        .Field("label", &Recorder::label)
        .Op("Ping", &Recorder::Ping)
        .Op("PingInt", &Recorder::PingInt)
        .Op("PingText", &Recorder::PingText);
  }
};

}  // namespace fenomen::test
