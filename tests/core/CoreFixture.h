#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/CoreRuntime.h"
#include "core/CoreStatics.h"
#include "core/RegisterCore.h"
#include "platform/engine/Engine.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow::test {

inline EngineOptions CoreOptions(const std::string& storePath = "") {
  EngineOptions o;
  o.contentDir = ::testing::TempDir() + "/no-content";
  o.storePath = storePath;
  return o;
}

// A fresh engine (in-memory store unless a path is given) with core registered and attached,
// and every class-wide value of core at its start value while it lives and after.
struct CoreWorld {
  explicit CoreWorld(const std::string& storePath = "") : engine(CoreOptions(storePath)) {
    ResetCoreStatics();
    RegisterCoreComponents(engine.Types());
    CoreRuntime::Attach(engine);
  }
  ~CoreWorld() { ResetCoreStatics(); }
  CoreWorld(const CoreWorld&) = delete;
  CoreWorld& operator=(const CoreWorld&) = delete;

  template <class T>
  T* Spawn(const std::string& name) {
    return engine.CreateObject(name)->AddComponent<T>();
  }
  ServiceJournal& Journal() { return engine.StandIns().Journal(); }
  Log& GetLog() { return engine.GetLog(); }
  SettingsStore& Store() { return engine.Store(); }
  StandInServices& StandIns() { return engine.StandIns(); }

  Engine engine;
};

// A file under the test temp folder, removed (with the store's side files) before and after.
// The process id keeps tests that run side by side off each other's files.
class TempFile {
 public:
  explicit TempFile(const std::string& name)
      : path_(::testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name) {
    Remove();
  }
  ~TempFile() { Remove(); }
  const std::string& Path() const { return path_; }
  void Write(const std::string& text) const { std::ofstream(path_, std::ios::trunc) << text; }

 private:
  void Remove() const {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path_ + suffix).c_str());
  }
  std::string path_;
};

}  // namespace hedgerow::test
