// The information page of one geometric element: its defining values (points, lengths,
// angles, radii, and read-only perimeter and area), its layer, and for a group its
// description and group fields. The template id chooses both the layout and the geometry
// interface the page reads and writes. Values typed are kept until OK, which writes only
// the values that differ from what the page read; Cancel writes nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "propspt/kalinfopg.h"

class VexUnitEdit;
struct KalGeomKind;

class CKalGeomInfoPage : public CKalElementInfoPage {
 public:
  explicit CKalGeomInfoPage(UINT templateId);
  ~CKalGeomInfoPage() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  LRESULT OnValueEntered(WPARAM id, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "services/propspt/infopage";
  struct Value {
    double x = 0.0, y = 0.0;
    bool operator==(const Value&) const = default;
  };

  HRESULT FindGeometry();
  void ReadOrApply(BOOL apply, BOOL keep);
  void Read(BOOL keep);
  void Apply();
  void ReadGroupFields();
  void ExchangeValues(BOOL toControls) override;
  void FillLayerCombo();
  void MakeEdits();
  VexUnitEdit* Edit(int id) const;
  // Takes field's value from its controls; a text that is no value shows the kept one again.
  void TakeField(size_t field);
  void ShowField(size_t field);
  void KeepShownOriginals();
  bool ReadEdit(int id, double original, double* value) const;

  const KalGeomKind* m_pKind = nullptr;
  IUnknown* m_pGeometry = nullptr;  // owned: the template's geometry interface
  std::map<int, std::unique_ptr<VexUnitEdit>> m_edits;
  std::vector<Value> m_original;
  std::vector<Value> m_current;
  std::map<int, std::wstring> m_originalText;  // per control, the text shown for its original value
};
