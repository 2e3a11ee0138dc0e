// An undo step of a document opened by handle (EngBeginUndoStep with a wide name) for as
// long as the object lives, for the work of a module's object that is no command (a style
// editor, a dialog): the step keeps what was done when Keep() was called, and otherwise closes
// as nothing done (what it recorded taken back, no history entry left). Open() answers whether
// the step opened; a step that did not open is not closed.
#pragma once

#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"

class KalDocumentUndoStep {
 public:
  KalDocumentUndoStep(IUnknown* document, const wchar_t* text) {
    m_result = document ? document->QueryInterface(IID_IVexPersistManager, m_manager.put_void()) : E_POINTER;
    if (SUCCEEDED(m_result)) m_result = EngBeginUndoStep(m_manager.get(), text, 1, &m_step);
  }
  ~KalDocumentUndoStep() { Close(); }
  KalDocumentUndoStep(const KalDocumentUndoStep&) = delete;
  KalDocumentUndoStep& operator=(const KalDocumentUndoStep&) = delete;

  HRESULT Open() const { return m_result; }
  void Keep() { m_keep = true; }
  // Closes the step now; its result (S_OK when it was not open).
  HRESULT Close() {
    if (FAILED(m_result) || m_closed) return S_OK;
    m_closed = true;
    return EngEndUndoStep(m_manager.get(), m_step, m_keep ? 0 : 1);
  }

 private:
  com::Ref<IVexPersistManager> m_manager;
  LONG m_step = 0;
  HRESULT m_result = E_FAIL;
  bool m_keep = false;
  bool m_closed = false;
};
