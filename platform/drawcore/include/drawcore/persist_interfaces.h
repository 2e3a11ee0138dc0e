// The object model's persistence interfaces a document answers: IPersistStorage (its content
// in a structured storage) and IPersistFile (in a compound file), over the layout of
// drawcore/document_format.h. Slot numbers follow the object model.
#pragma once

#include "drawcore/element_interfaces.h"
#include "storage/storage.h"

// {0A1CF23D-6DCA-11D2-BDA6-0800369BD002}: the class of drawing documents and their files.
VEX_DEFINE_GUID(CLSID_DrawingDocument, 0x0A1CF23D, 0x6DCA, 0x11D2, 0xBD, 0xA6, 0x08, 0x00, 0x36, 0x9B, 0xD0, 0x02);
VEX_DEFINE_GUID(IID_IPersistStorage, 0x0000010A, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
VEX_DEFINE_GUID(IID_IPersistFile, 0x0000010B, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// The object already has its content (InitNew or Load twice).
constexpr HRESULT CO_E_ALREADYINITIALIZED = static_cast<HRESULT>(0x800401F1);

class IPersistStorage : public IPersist {
 public:
  virtual HRESULT IsDirty() = 0;                                   // 4: S_OK changed since saved, S_FALSE not
  virtual HRESULT InitNew(IStorage* storage) = 0;                  // 5
  virtual HRESULT Load(IStorage* storage) = 0;                     // 6
  virtual HRESULT Save(IStorage* storage, BOOL sameAsLoad) = 0;    // 7: the caller commits
  virtual HRESULT SaveCompleted(IStorage* storage) = 0;            // 8: null keeps the storage it has
  virtual HRESULT HandsOffStorage() = 0;                           // 9
};

class IPersistFile : public IPersist {
 public:
  virtual HRESULT IsDirty() = 0;                                   // 4
  virtual HRESULT Load(LPCOLESTR fileName, DWORD mode) = 0;        // 5
  virtual HRESULT Save(LPCOLESTR fileName, BOOL remember) = 0;     // 6: null name: the current file
  virtual HRESULT SaveCompleted(LPCOLESTR fileName) = 0;           // 7
  virtual HRESULT GetCurFile(LPOLESTR* fileName) = 0;              // 8: task memory; S_FALSE none yet
};
