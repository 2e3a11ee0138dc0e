/*
 * Gives the hosted property sheet its help settings and routes its creation and Help messages.
 */
#include "cmnprsht.h"

#include "calloutids.h"

IMPLEMENT_DYNAMIC(CommonPropertySheet, CKalHostedSheet)

namespace {

constexpr KalSheetHelp kCommonSheetHelp{kAnnotateDefaultHelpTopic, IDS_ANNOTATE_HELP_BUTTON, kAnnotateDefaultHelpTopic,
                                        KalSheetPageHelp::kHelpId};

}  // namespace

// The map continues at CPropertySheet, so message lookup passes over any map of CKalHostedSheet;
// handlers wanted from there need an entry here.
BEGIN_MESSAGE_MAP(CommonPropertySheet, CPropertySheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CommonPropertySheet::CommonPropertySheet(LPCWSTR caption, CWnd* parent, UINT initialPage)
    : CKalHostedSheet(caption, parent, initialPage, kCommonSheetHelp) {}
