// The behaviour page of a symbol document (template 159, check box 1047 in use): whether
// copies placed from the document are read-only, the option of its symbol information.
#pragma once

#include "drawcore/symbol_information.h"
#include "symbpgext.h"

class SymbolBehaviorPageExt final : public SymbolPageExt {
 public:
  explicit SymbolBehaviorPageExt(IUnknown* outer);

 protected:
  HRESULT InitializedByEngine() override;
  INT_PTR OnPageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnApply(HWND page) override;

 private:
  static constexpr char kSource[] = "dcx\\stampdialogs\\symbbhext";
  // The document's information asked for its option interface (made when missing).
  HRESULT Option(com::Ref<IVexSymbolInfoOption>* option);
  BOOL OnInitDialog(HWND page);

  bool m_bReadOnly = false;
};
