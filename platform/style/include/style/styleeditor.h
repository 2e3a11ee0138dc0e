// The style manager's interface to the styles of one style type, implemented once per type
// by a module and created by class id. Slots 0-2 are IUnknown's.
//
// Texts handed out through a buffer (slots 5 and 14) follow one protocol: a null length
// gives E_INVALIDARG; a null buffer stores the length needed (characters, terminator and
// room included) and answers S_OK; a *length below it gives E_INVALIDARG; otherwise
// *length becomes the length needed and the text is copied with its terminator. Slot 3
// always fills the type when the length is given; a null buffer receives the display
// name's length in characters.
#pragma once

#include "com/unknown.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/guid.h"

VEX_IID(IID_IStyleEditor, E654F470-B878-11CE-8163-08003601E504);
class IStyleEditor : public IUnknown {
 public:
  virtual HRESULT GetStyleType(wchar_t* name, unsigned* length, GUID* type) = 0;                    // 3
  virtual HRESULT EnumStyles(IUnknown** enumerator, IUnknown* document) = 0;                        // 4
  virtual HRESULT GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document) = 0;  // 5
  // 6: 1 made (*style holds it, one reference), 2 cancelled (*style null).
  virtual HRESULT NewStyle(IUnknown* base, IUnknown** style, IUnknown* document) = 0;
  virtual HRESULT ModifyStyle(IUnknown* style, IUnknown* document) = 0;                             // 7: 1 OK, 2 Cancel
  virtual HRESULT DeleteStyle(IUnknown* style, IUnknown* document) = 0;                             // 8: 1 refused
  virtual HRESULT OverrideStyle(IUnknown* style, IUnknown* unused, IUnknown* document) = 0;         // 9
  virtual HRESULT ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document) = 0;    // 10
  virtual HRESULT Reserved11(IUnknown* first, IUnknown* second) = 0;                                // 11
  virtual HRESULT Reserved12(IUnknown* a, IUnknown* b, IUnknown* c, IUnknown* d, IUnknown* e) = 0;  // 12
  virtual HRESULT Reserved13() = 0;                                                                 // 13
  virtual HRESULT DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document) = 0;  // 14
};
