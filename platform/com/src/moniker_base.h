// What the file, item and composite monikers share: reference counts, the calls that only
// bind or persist (not done here), composition, equality and the display name.
#pragma once

#include <string>
#include <vector>

#include "com/counted.h"
#include "com/moniker.h"
#include "com/ref.h"

namespace com::detail {

using MonikerParts = std::vector<com::Ref<IMoniker>>;

class MonikerBase : public com::Counted<IMoniker> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetClassID(CLSID* out) override;
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream*) override { return E_NOTIMPL; }
  HRESULT Save(IStream*, BOOL) override { return E_NOTIMPL; }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT BindToObject(IBindCtx*, IMoniker*, REFIID, void** out) override;
  HRESULT BindToStorage(IBindCtx*, IMoniker*, REFIID, void** out) override;
  HRESULT Reduce(IBindCtx* context, DWORD howFar, IMoniker** toLeft, IMoniker** reduced) override;
  HRESULT ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** composite) override;
  HRESULT Enum(BOOL forward, IEnumMoniker** out) override;
  HRESULT IsEqual(IMoniker* other) override;
  HRESULT Hash(DWORD* hash) override;
  HRESULT IsRunning(IBindCtx*, IMoniker*, IMoniker*) override { return E_NOTIMPL; }
  HRESULT GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME*) override { return E_NOTIMPL; }
  HRESULT Inverse(IMoniker** out) override;
  HRESULT CommonPrefixWith(IMoniker* other, IMoniker** prefix) override;
  HRESULT RelativePathTo(IMoniker* other, IMoniker** path) override;
  HRESULT GetDisplayName(IBindCtx* context, IMoniker* left, LPOLESTR* name) override;
  HRESULT ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG* eaten, IMoniker** out) override;
  HRESULT IsSystemMoniker(DWORD* kind) override;

  // The parts a composite made with this moniker takes: the moniker itself unless it is one.
  virtual MonikerParts Parts();

 protected:
  MonikerBase() = default;
  virtual std::wstring DisplayText() const = 0;
  virtual MKSYS Kind() const = 0;
  virtual const CLSID& ClassId() const = 0;
};

// The parts of any moniker: ours as they say, another's as itself.
MonikerParts PartsOf(IMoniker* moniker);
// The display name of any moniker (empty when it gives none).
std::wstring DisplayNameOf(IMoniker* moniker);
// A generic composite of the parts (two or more), with one reference for the caller.
IMoniker* NewComposite(MonikerParts parts);
// An enumerator over the parts, with one reference for the caller.
IEnumMoniker* NewMonikerEnum(MonikerParts parts);

}  // namespace com::detail
