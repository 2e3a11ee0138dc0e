// How the sheet setup command and its pages reach the engine's sheets: the active drawing's
// active sheet, its setup and background sheet, the document's sheet collection and the
// sheet shown in the active window. Every routine reports each failure (HRerr) and answers
// it.
#pragma once

#include <string>

#include "basekit/usertext.h"
#include "com/bstr.h"  // before the engine interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/sheet_setup.h"
#include "setuprec.h"

namespace pagesetup {

// The active drawing's sheet collection and active sheet; either may be skipped (null).
HRESULT GetActiveSheets(IVexSheetCollection** sheets, IVexSheet** sheet);
// The active sheet's setup, the document's sheet collection and the sheet's name. On a
// failure both interfaces are empty.
HRESULT GetActiveSheetSetup(IVexSheetSetup** setup, IVexSheetCollection** sheets, std::wstring* name);
// The active sheet's background sheet's name (empty for none) and whether it shows.
HRESULT GetBackgroundSheetInfo(std::wstring* name, bool* visible);
// The active sheet shows the background sheet of that name behind it; an empty name: none.
HRESULT SetBackgroundSheet(const GUserText& name);
HRESULT SetBackgroundVisible(bool visible);
// Whether the sheet shown in the active window is a background sheet; false on any failure.
bool IsShownSheetBackground();

// The setup into the record, and the page the sheet showed last; a failing preference read
// makes that page 0 and answers S_OK.
HRESULT ReadSheetSetup(IVexSheetSetup* setup, SheetSetupRecord& record);
// The record onto the sheet: the setup values (the scale only when it is custom), then its
// name (a name another sheet has is refused with a message and the old name kept), and the
// page shown last into the preferences. Every failing write is reported and the writing
// goes on; the first failure is answered.
HRESULT WriteSheetSetup(IVexSheetSetup* setup, IVexSheetCollection* sheets, const SheetSetupRecord& record);

}  // namespace pagesetup
