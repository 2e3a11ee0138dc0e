// Preferences by name, for the shell's `pref NAME VALUE` action and for tests, and the
// registry place where every preference of this library lives.
//
// Every preference is a value under
//   HKEY_CURRENT_USER\Software\Norvel\Applications\<application>\PrefSets\<set>
// where <application> is the application key (SetApplicationKey, "Draft2D" unless
// changed). A missing value means the default below; a preference class never writes a
// value it only reads.
//
// Set "Tessel" (relationship sensing, KalPrefsTessel), REG_DWORD values:
//   ShowRelationship<k>      k = 0..19: relationship kind k is sensed and shown. Default
//                            1 for kinds 1 (connect) and 8 (horizontal/vertical), else 0.
//   RememberRelationship<k>  k = 0..19: sensed relationships of kind k are kept when the
//                            element is placed. Default 1.
//   ToleranceZone            sensing zone of the pointer in pixels, 3..12. Default 4.
//   IntentZone               intent zone in pixels, 3..12. Default 8.
//   ShowRelationshipOnPause  sense only when the pointer pauses. Default 0.
//   ConstraintDisplay        relationship symbols are drawn. Default 1.
//   DrivingDimensions        values locked while placing become driving dimensions.
//                            Default 0.
//   LastActivePage           page last shown by the sensing settings sheet. Default 0.
// Set "Locate" (KalPrefsLocate), REG_DWORD values:
//   LocateTopDown            locate answers the top-most element first. Default 1.
//   FenceInside              a fence takes the elements inside it (else also those it
//                            overlaps). Default 1.
// Set "Color" (KalPrefsColor), REG_DWORD values, colours as 0x00BBGGRR:
//   Color<i>                 i = 0 background, 1 highlight, 2 selection, 3 drafting cross,
//                            4 fence and handles, 5 construction.
//   UseSystemColor<i>        the system colour replaces colour i. Default 0.
// Set "General" (KalPrefHelper, association 2), REG_DWORD values:
//   PaperUnits               the unit of sizes shown in paper units: 1 millimetres,
//                            2 centimetres, anything else (or none) inches. Unset by default.
//   PaperUnitsPrecision      the format of sizes shown in paper units: 0..4 decimal places,
//                            10..14 fractions of 2, 4, 8, 16, 32. Unset by default.
// Set "TextBox" (KalPrefsTextBox: what a new text box takes), REG_DWORD values:
//   HorizontalJustification 0..5 (default 0), VerticalJustification 0..9 (default 1),
//   TextBoxAlignment 0..3 (0), FlowOri 0 across or 1 down (0), Border, Shadow, Fill,
//   ParagraphSeparators 0 or 1 (0), BorderType 1..24 (1), BorderColor (black) and
//   FillColor (white) as colours;
// and REG_SZ values: LeftMargin, RightMargin, TopMargin, BottomMargin, ShadowOffset,
//   BorderLineWidth (decimal metres, not negative; default 0), BorderLineStyle (a linear
//   style name, default "Solid"). Their public names begin with "TextBox":
//   "TextBoxBorder", "TextBoxLeftMargin", ...
// Set "Dimension" (KalPrefsDimension: the dimension placement defaults), REG_DWORD values:
//   Driving 0 or 1 (default 1), Jog, HalfFull 0 or 1 (0), Axis 1..3 (1), DisplayType 1..7
//   (1), AxisElement (an element id in the active document, 0 none), ParameterPropertyPage;
// and REG_SZ values: UpperTolerance, LowerTolerance, ToleranceClass, Prefix, Suffix,
//   Superfix, Subfix and the remembered entries Prefix1..Prefix4 (and so for the other
//   three). Their public names begin with "Dimension": "DimensionAxis", "DimensionPrefix2".
// Set "Text" (KalPrefsText), REG_DWORD ParameterPropertyPage: the text property sheet's
//   last active page (default 0). Public name "TextParameterPropertyPage".
// Set "DimensionBehavior", REG_DWORD "DisableGroupCreation": nonzero keeps new dimensions
//   from starting at the last one placed. Public name "DisableGroupCreation".
// Set "Annotation" (KalPrefsAnnotation: the leader and balloon defaults), REG_DWORD values
//   BalloonLeaderLine, BalloonBreakLine, BalloonChain, BalloonShape, BalloonSides,
//   BalloonLengthRatio, LeaderTerminatorType, LeaderLeaderLine, LeaderAutoShapeConnection-
//   Behavior, LeaderAlongBreakLineDirectionLock, LeaderConnectObjectAttachmentLock,
//   LeaderStartObjectAttachmentLock, and REG_SZ BalloonHeight (a decimal number) and
//   BalloonText; defaults and ranges in prefkeeper/prefsannotation.h. Public names are the
//   value names.
// Set "Offset" (KalPrefsOffset: the offset commands), REG_DWORD values ChainSetting 0 or 1
//   (default 1: a click takes the whole chain) and FromPrevious 0 or 1 (0), and REG_SZ
//   values StepDistance and Distance (decimal model units, not negative; default 0.001).
//   Public names "OffsetChainSetting", "OffsetFromPrevious", "OffsetStepDistance",
//   "OffsetDistance".
// Set "Options" (KalPrefsGeneral, KalPrefsFileLocations, KalPrefsView, KalPrefsOptions),
//   REG_DWORD values UndoSteps 0..100 (default 100: the undo history keeps that many
//   steps), RecentFilesListed 0 or 1 (1), RecentFilesCount 1..9 (4), UpdateLinksAtOpen (1),
//   AutoDimensionKeyin (0), DisplayUnits (1), WindowsScrolling (1), StatusBar (1),
//   PixelDustMaxWidth (0), OptionsLastActivePage (0); REG_SZ values DocumentsFolder,
//   UserTemplatesFolder, Font1Folder, Font2Folder, Font3Folder, MacrosFolder,
//   MstnRefsFolder, AcadXRefsFolder (default empty) and PixelDustSlope (a decimal number,
//   default 2000). Public names are the value names.
// Set "CommandAssociations\<type>\<element class id>" and "...\<type>\Default"
// (KalCmdAssocPrefs; type 0 modify, 1 right click, 3 double click, 4 delete, 5 copy,
// 6 cut, 7 paste): REG_DWORD "Kind" (0 command class, 1 macro, -1 no command) and
// REG_SZ "Class" (braced class id), "Library", "Macro", "Arguments". A key that exists
// replaces the built-in association of the same type and class.
//
// Names for SetPreference/GetPreference are the value names above ("ShowRelationship8",
// "ToleranceZone", "LocateTopDown", "Color1", ...), and for associations
// "CommandAssociation<type>.<element class id>" or "CommandAssociation<type>.Default".
// Values are decimal integers; colours also "#RRGGBB"; associations a braced class id,
// "macro:NAME" or "macro:NAME ARGUMENTS", or "none".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

namespace prefkeeper {

// Stores a preference. E_INVALIDARG for an unknown name or a value out of its range.
HRESULT SetPreference(std::string_view name, std::string_view value);
// The preference's value in SetPreference's form (the default when unset); nullopt for
// an unknown name.
std::optional<std::string> GetPreference(std::string_view name);

// The <application> part of the registry path: the application's program id.
void SetApplicationKey(std::wstring_view application);
std::wstring ApplicationKey();

}  // namespace prefkeeper
