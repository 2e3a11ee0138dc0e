// The style editor interface (IStyleEditor, style/styleeditor.h) of an editor object: each
// slot forwards to the object's own operation of the same name, slots 11 to 13 do nothing and
// answer S_OK (DECLARE_STYLE_EDITOR_PART) or the given result
// (DECLARE_STYLE_EDITOR_PART_ANSWERING(E_NOTIMPL)). The editor class declares its operations and the part inside its class:
//
//   class EditThingStyle : public KalCommand<EditThingStyle, VexMsgTarget> {
//    public:
//     DECLARE_STYLE_EDITOR_OPERATIONS()
//    protected:
//     DECLARE_INTERFACE_MAP()
//     DECLARE_STYLE_EDITOR_PART()
//   };
//   // editthingstyle.cpp
//   IMPLEMENT_STYLE_EDITOR_PART(EditThingStyle)
#pragma once

#include "afx/intfmap.h"
#include "style/styleeditor.h"

// The editor's own operations, one per slot of the interface (public).
#define DECLARE_STYLE_EDITOR_OPERATIONS()                                                                           \
  HRESULT GetStyleType(wchar_t* name, unsigned* length, GUID* type);                                                \
  HRESULT EnumStyles(IUnknown** enumerator, IUnknown* document);                                                    \
  HRESULT GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document);                     \
  HRESULT NewStyle(IUnknown* base, IUnknown** style, IUnknown* document);                                           \
  HRESULT ModifyStyle(IUnknown* style, IUnknown* document);                                                         \
  HRESULT DeleteStyle(IUnknown* style, IUnknown* document);                                                         \
  HRESULT OverrideStyle(IUnknown* style, IUnknown* unused, IUnknown* document);                                     \
  HRESULT ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document);                                \
  HRESULT DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document);

// The usual form, for an editor whose callers may take the three reserved slots as done: S_OK
// passes SUCCEEDED although the arguments are never looked at. Where a caller must be able to tell
// that nothing happened, use the answering form with a failure code instead. Both forms declare
// the same part, Editor, so a class can hold just one of them. Either one is completed by the same
// IMPLEMENT_STYLE_EDITOR_PART, since the choice of answer touches nothing defined there.
#define DECLARE_STYLE_EDITOR_PART() DECLARE_STYLE_EDITOR_PART_ANSWERING(S_OK)

// Counted from 0, IUnknown takes slots 0 to 2, GetStyleType to ApplyStyle 3 to 10, the reserved
// ones 11 to 13, and DescribeStyle 14. The interface fixes that order, not this list; override
// makes the compiler refuse a signature that no longer matches it. The reserved bodies stand here
// because the answer is known only in this macro; its text is pasted into each of the three and
// evaluated at every call, so pass a plain constant. Keep line comments out of the body: the
// continued lines would make one swallow everything after it.
#define DECLARE_STYLE_EDITOR_PART_ANSWERING(reserved)                                                               \
  BEGIN_INTERFACE_PART(Editor, IStyleEditor)                                                                        \
    HRESULT STDMETHODCALLTYPE GetStyleType(wchar_t* name, unsigned* length, GUID* type) override;                   \
    HRESULT STDMETHODCALLTYPE EnumStyles(IUnknown** enumerator, IUnknown* document) override;                       \
    HRESULT STDMETHODCALLTYPE GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length,                      \
                                           IUnknown* document) override;                                            \
    HRESULT STDMETHODCALLTYPE NewStyle(IUnknown* base, IUnknown** style, IUnknown* document) override;              \
    HRESULT STDMETHODCALLTYPE ModifyStyle(IUnknown* style, IUnknown* document) override;                            \
    HRESULT STDMETHODCALLTYPE DeleteStyle(IUnknown* style, IUnknown* document) override;                            \
    HRESULT STDMETHODCALLTYPE OverrideStyle(IUnknown* style, IUnknown* unused, IUnknown* document) override;        \
    HRESULT STDMETHODCALLTYPE ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document) override;   \
    HRESULT STDMETHODCALLTYPE Reserved11(IUnknown*, IUnknown*) override { return reserved; }                        \
    HRESULT STDMETHODCALLTYPE Reserved12(IUnknown*, IUnknown*, IUnknown*, IUnknown*, IUnknown*) override {          \
      return reserved;                                                                                              \
    }                                                                                                               \
    HRESULT STDMETHODCALLTYPE Reserved13() override { return reserved; }                                            \
    HRESULT STDMETHODCALLTYPE DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length,                     \
                                            IUnknown* document) override;                                           \
  END_INTERFACE_PART(Editor)

// Expand this once per editor class, at file scope in one source file: the definitions are not
// inline, so a second source holding them would clash at link time. Inside each method this is the
// part, and METHOD_PROLOGUE supplies pThis, the editor object around it. The call must go through
// pThis: a bare ModifyStyle(style, document) would find the part's own method and recurse without
// end. Arguments go on unchecked and the HRESULT comes back unchanged, so null pointers and buffer
// lengths are for the editor's operation to handle. A new forwarding slot needs its line in all
// three macros.
#define IMPLEMENT_STYLE_EDITOR_PART(Class)                                                                          \
  IMPLEMENT_IUNKNOWN_PART(Class, Editor)                                                                            \
  HRESULT Class::XEditor::GetStyleType(wchar_t* name, unsigned* length, GUID* type) {                               \
    METHOD_PROLOGUE(Class, Editor)                                                                                  \
    return pThis->GetStyleType(name, length, type);                                                                 \
  }                                                                                                                 \
  HRESULT Class::XEditor::EnumStyles(IUnknown** enumerator, IUnknown* document) {                                   \
    METHOD_PROLOGUE(Class, Editor)                                                                                  \
    return pThis->EnumStyles(enumerator, document);                                                                 \
  }                                                                                                                 \
  HRESULT Class::XEditor::GetStyleName(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document) {    \
    METHOD_PROLOGUE(Class, Editor)                                                                                  \
    return pThis->GetStyleName(style, buffer, length, document);                                                    \
  }                                                                                                                 \
  HRESULT Class::XEditor::NewStyle(IUnknown* base, IUnknown** style, IUnknown* document) {                          \
    METHOD_PROLOGUE(Class, Editor)                                                                                  \
    return pThis->NewStyle(base, style, document);                                                                  \
  }                                                                                                                 \
  HRESULT Class::XEditor::ModifyStyle(IUnknown* style, IUnknown* document) {                                        \
    METHOD_PROLOGUE(Class, Editor)                                                                                  \
    return pThis->ModifyStyle(style, document);                                                                     \
  }                                                                                                                 \
  HRESULT Class::XEditor::DeleteStyle(IUnknown* style, IUnknown* document) {                                        \
    METHOD_PROLOGUE(Class, Editor)                                                                                  \
    return pThis->DeleteStyle(style, document);                                                                     \
  }                                                                                                                 \
  HRESULT Class::XEditor::OverrideStyle(IUnknown* style, IUnknown* unused, IUnknown* document) {                    \
    METHOD_PROLOGUE(Class, Editor)                                                                                  \
    return pThis->OverrideStyle(style, unused, document);                                                           \
  }                                                                                                                 \
  HRESULT Class::XEditor::ApplyStyle(IUnknown* style, IVexSelectSet* selection, IUnknown* document) {               \
    METHOD_PROLOGUE(Class, Editor)                                                                                  \
    return pThis->ApplyStyle(style, selection, document);                                                           \
  }                                                                                                                 \
  HRESULT Class::XEditor::DescribeStyle(IUnknown* style, wchar_t* buffer, unsigned* length, IUnknown* document) {   \
    METHOD_PROLOGUE(Class, Editor)                                                                                  \
    return pThis->DescribeStyle(style, buffer, length, document);                                                   \
  }
