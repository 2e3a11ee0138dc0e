// The class id of a persistent object, and an object kept in a stream.
#pragma once

#include "com/unknown.h"

class IStream;           // storage/storage.h
union ULARGE_INTEGER;    // storage/storage.h

// {0000010C-0000-0000-C000-000000000046}: the class id of a persistent object.
VEX_DEFINE_GUID(IID_IPersist, 0x0000010C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
class IPersist : public IUnknown {
 public:
  virtual HRESULT GetClassID(CLSID* out) = 0;  // 3
};

VEX_DEFINE_GUID(IID_IPersistStream, 0x00000109, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
class IPersistStream : public IPersist {
 public:
  virtual HRESULT IsDirty() = 0;                                   // 4: S_OK when changed since saved
  virtual HRESULT Load(IStream* stream) = 0;                       // 5
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;      // 6
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;            // 7
};
