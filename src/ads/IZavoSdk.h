#pragma once

namespace fenomen {

struct ZavoCoreContext;

// A module the publisher's SDK starts, lowest Priority first, in three
// rounds over every module: pre-, main and post-initialisation.
class IZavoSdk {
 public:
  virtual ~IZavoSdk() = default;
  virtual int Priority() const = 0;
  virtual void OnPreInitialize(const ZavoCoreContext& context) = 0;
  virtual void OnInitialize(const ZavoCoreContext& context) = 0;
  virtual void OnPostInitialize(const ZavoCoreContext& context) = 0;
  virtual bool IsInitialized() const = 0;
};

}  // namespace fenomen
