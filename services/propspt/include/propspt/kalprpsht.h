// The modal properties sheet: the pages, widened by a square box right of them in which a
// preview shows the selected elements; OK, Cancel and Help moved under the box, Apply gone.
// OK asks the pages (sibling query 300) before it tells any of them; Cancel raises every
// page's cancelled flag before it tells any; help is the active page's template id.
#pragma once

#include <vector>

#include "afx/button.h"
#include "afx/propertysheet.h"
#include "drawcore/document_interfaces.h"

class CKalPropertyPage;
class KalPropertiesPreview;

class CKalPropertiesSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CKalPropertiesSheet)

 public:
  CKalPropertiesSheet(UINT captionId, CWnd* parent, UINT selectPage = 0);
  CKalPropertiesSheet(LPCWSTR caption, CWnd* parent, UINT selectPage);
  // Parent: the host window; first page 0.
  explicit CKalPropertiesSheet(LPCWSTR caption);
  ~CKalPropertiesSheet() override;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

  // Refits and redraws the preview; pages call it after each change they apply live.
  void RefreshPreview();
  // Sets the cancelled flag of every page that has a window.
  void SetPagesCancelled(BOOL cancelled);

  // Runs the sheet of a properties command: the caption is string captionId of the current
  // resource library, the pages come in order and the preview shows the select set; the
  // engine's modeless windows are off while it shows. No pages: no sheet, IDCANCEL.
  static INT_PTR RunModal(UINT captionId, const std::vector<CPropertyPage*>& pages, IVexSelectSet* selectSet);

  IVexSelectSet* m_pSelectSet = nullptr;  // not owned; set before DoModal

 protected:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  void OnOK();
  void OnCancel();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

  CButton m_wndPreviewBox;
  KalPropertiesPreview* m_pPreview = nullptr;

 private:
  static constexpr char kSource[] = "services/propspt/kalprpsht";
  void UseHostWindowAsParent();
  CRect PageRectInClient(int index) const;
  CRect CreatePreviewBox(const CRect& page);
  void CreatePreview(const CRect& box);
  void PlaceButtonsUnder(const CRect& box);
  CKalPropertyPage* KalPage(int index) const;
};
