// The frame of every module in the modules folder, checked the one way: each row names a
// module's file, its classes in class order, the commands its factory makes and what they
// answer. The checks of a row are the tests of the suite "<module>_ModuleFrame".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drawcore/command_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "resfile/utf8.h"
#include "shell/moduletest.h"

namespace {

using shell::testing::Availability;
using shell::testing::CommandKind;
using shell::testing::ModuleFacts;
using shell::testing::NullRefusal;

// Short local name for the one enumerator that the table repeats. It is used at two levels: on a
// single command, as for Undo_Command in copy.dcx, and on a whole row, as for layer.dcx,
// locusmark.dcx and panzoom.dcx. Entries that don't name an availability take whatever default the
// fact structures in shell/moduletest.h give that field, so a change of default there alters what
// those entries expect without any edit here.
constexpr Availability kWithAViewOnly = Availability::kWithAViewOnly;

const ModuleFacts kModuleFrameFacts[] = {
    // The options command tells one and zero, the others one and sixteen; each null pointer is
    // refused and reported.
    {
        .file = L"appverbs.dcx",
        .classes = {{L"LumoInternet", L"{1047381B-6993-11D0-8215-080036790B02}"},
                    {L"LumoHelp", L"{1A5FFCD0-D58B-11CE-9595-080036A51202}"},
                    {L"KalDemos", L"{50ABA5B0-BDEC-11CE-9566-08003601A74E}"},
                    {L"KalQuickPreview", L"{C236A250-3C68-11CE-9CA3-08003601E8DE}"},
                    {L"KalOptions", L"{88C91C40-FD7E-11CD-9CA3-08003601E8DE}"},
                    {L"KalAboutDlgCmd", L"{FA664430-7A9F-11CE-9CA3-08003601E8DE}"}},
        .commands = {{.progId = L"KalOptions", .kind = CommandKind{kVexOneShotCommand, 0}, .nullRefusal = NullRefusal::kReported},
                     {.progId = L"KalAboutDlgCmd", .kind = CommandKind{kVexOneShotCommand, 16}, .nullRefusal = NullRefusal::kReported}},
        .needsDraftingLibrary = false,
    },
    {
        .file = L"callout.dcx",
        .classes = {{L"Add_Leader_Command", L"{1E7FFE40-2059-11CF-A029-08003601D9EF}"},
                    {L"Balloon_Command", L"{D738DE50-238D-11CF-A029-08003601D9EF}"},
                    {L"Modify_Leader_Command", L"{5D722D6A-2903-11CF-A02A-08003601D9EF}"},
                    {L"Modify_Balloon_Command", L"{5D722D48-2903-11CF-A02A-08003601D9EF}"},
                    {L"LeaderPropCmd", L"{31D1D1C0-1DED-11CF-AF3B-08003601B07A}"},
                    {L"BalloonPropCmd", L"{689EA790-29BC-11CF-AF44-08003601B07A}"}},
        .commands = {{.progId = L"Add_Leader_Command"}},
    },
    {
        .file = L"clipper.dcx",
        .classes = {{L"Corner_Trim_Command", L"{C23D6540-E946-11CE-A672-080036610F02}"},
                    {L"Extend_to_Next_Command", L"{1A819BE0-E140-11CE-A661-080036610F02}"},
                    {L"Trim_Command", L"{1230F5F0-32DA-11CE-8AEA-08003601B44A}"}},
        .commands = {{.progId = L"Trim_Command"}},
    },
    // Group making is a one-shot command that refuses a null pointer without reporting it.
    {
        .file = L"clusters.dcx",
        .classes = {{L"AddToGroup_Command", L"{36D2E150-DDD6-11CD-B02F-08003601BE3A}"},
                    {L"DropFromGroup_Command", L"{2AFFC540-DDE2-11CD-B02F-08003601BE3A}"},
                    {L"DropGroup_Command", L"{5DD4DE00-DDE2-11CD-B02F-08003601BE3A}"},
                    {L"CreateGroup_Command", L"{66F0B620-DDE2-11CD-B02F-08003601BE3A}"},
                    {L"BringForward_Command", L"{666D6840-5B3A-11CE-9A4C-0800361C0602}"},
                    {L"BringToFront_Command", L"{8E808F06-5B3A-11CE-9A4C-0800361C0602}"},
                    {L"SendBackward_Command", L"{97382816-5B3A-11CE-9A4C-0800361C0602}"},
                    {L"SendToBack_Command", L"{9F5BEF5A-5B3A-11CE-9A4C-0800361C0602}"}},
        .commands = {{.progId = L"AddToGroup_Command"},
                     {.progId = L"DropFromGroup_Command"},
                     {.progId = L"DropGroup_Command"},
                     {.progId = L"CreateGroup_Command", .kind = CommandKind{kVexOneShotCommand, 0}, .nullRefusal = NullRefusal::kSilent},
                     {.progId = L"BringForward_Command"},
                     {.progId = L"BringToFront_Command"},
                     {.progId = L"SendBackward_Command"},
                     {.progId = L"SendToBack_Command"}},
        .needsDraftingLibrary = false,
    },
    {
        .file = L"contourer.dcx",
        .classes = {{L"Offset_Command", L"{CAD87641-E5FB-11D0-8CC6-080036EFF202}"},
                    {L"Associative_Offset_Command", L"{1754F8F0-8737-11D3-85A2-00A0C9D89725}"},
                    {L"ModifyAssociativeOffset_Command", L"{FB61FAF0-8B11-11D3-85A7-00A0C9D89725}"}},
        .commands = {{.progId = L"Offset_Command"}},
    },
    // Undo, redo and paste ask the application of its undo steps and the clipboard: without one
    // they are disabled; the other commands are always enabled.
    {
        .file = L"copy.dcx",
        .classes = {{L"Copy_Command", L"{66919460-33C8-11CE-8BA4-08003624FC01}"},
                    {L"Cut_Command", L"{7E673010-33C8-11CE-8BA4-08003624FC01}"},
                    {L"Paste_Command", L"{9EBFD520-33C8-11CE-8BA4-08003624FC01}"},
                    {L"PasteSpecial_Command", L"{33BC89D0-2086-11D0-A1F2-0800364CE802}"},
                    {L"EditLinkCmd", L"{AE7BC455-6FD0-11D0-A327-08003643A402}"},
                    {L"Orrery_EndDrop_Command", L"{562A9D68-3730-11CF-AD8C-080036C62502}"},
                    {L"Undo_Command", L"{597B14E0-BBBF-11CE-A554-08003624FC01}"},
                    {L"Redo_Command", L"{78CCE5B0-BBBF-11CE-A554-08003624FC01}"}},
        .commands = {{.progId = L"Undo_Command", .availability = kWithAViewOnly},
                     {.progId = L"Redo_Command", .availability = kWithAViewOnly},
                     {.progId = L"Copy_Command"},
                     {.progId = L"Cut_Command"},
                     {.progId = L"Paste_Command", .availability = kWithAViewOnly},
                     {.progId = L"PasteSpecial_Command", .availability = kWithAViewOnly},
                     {.progId = L"EditLinkCmd"},
                     {.progId = L"Orrery_EndDrop_Command"}},
    },
    {
        .file = L"enclosure.dcx",
        .classes = {{L"Place_Holdframe_Command", L"{83134DA3-2E92-11CF-B403-08003601C5F3}"},
                    {L"Enclosure_Command", L"{723C888C-2E74-11CF-88E9-080036642702}"},
                    {L"Ole_Verb_Handler", L"{149E2440-545B-11D0-9806-080036CAF901}"},
                    {L"HlframeProp", L"{534357D4-2F51-11CF-88E9-080036642702}"}},
        .commands = {{.progId = L"Enclosure_Command"}, {.progId = L"Ole_Verb_Handler"}},
    },
    {
        .file = L"gaugestyle.dcx",
        .classes = {{L"Dimension_Parameter", L"{391F81A0-FC0B-11CD-B82C-0800369B1802}"},
                    {L"KalDimPropCmd", L"{FE129B40-63B3-11CE-9C0B-080036253302}"},
                    {L"EditDimensionStyle", L"{5BCA0C20-6594-11CF-A6D9-080036C28E02}"}},
        .commands = {{.progId = L"Dimension_Parameter"},
                     {.progId = L"KalDimPropCmd"},
                     {.progId = L"EditDimensionStyle"}},
    },
    {
        .file = L"gauging.dcx",
        .classes = {{L"Dim_Smart_Command", L"{58084950-D70D-11CD-8AEA-08003601B44A}"},
                    {L"Dim_Angle_Command", L"{152BF0C4-B23A-11CE-9164-080036253302}"},
                    {L"Dim_Distance_Command", L"{152BF0C3-B23A-11CE-9164-080036253302}"},
                    {L"Dim_Coord_Command", L"{7F9FD780-2BF2-11CF-918F-080036253302}"},
                    {L"Dim_SymDiam_Command", L"{3309F860-2BED-11CF-918F-080036253302}"},
                    {L"Dimension_Along_Command", L"{DE8B4360-9767-11D3-85B4-00A0C9D89725}"},
                    {L"Sda_Command", L"{7D3ADB90-2916-11CF-918E-080036253302}"},
                    {L"ModDim_Command", L"{A389EF00-2EE5-11CE-9C0B-080036253302}"}},
        .commands = {{.progId = L"Dim_Smart_Command"}, {.progId = L"Dim_Angle_Command"}},
    },
    // Its commands need a view that shows a container (see layer_CommandState).
    {
        .file = L"layer.dcx",
        .classes = {{L"ChangeLayerOfSelectSetElements", L"{178A60A0-3196-11CF-A6CF-080036610F02}"},
                    {L"CreatePermanentLayerCmd", L"{E04F5E50-6721-11CF-A70E-080036610F02}"},
                    {L"Layers", L"{D573BD40-2AA5-11CF-A6C6-080036610F02}"}},
        .commands = {{.progId = L"ChangeLayerOfSelectSetElements"}},
        .availability = kWithAViewOnly,
        .needsDraftingLibrary = false,
    },
    // The target is an interactive command with flags 1, the accelerator handler a one-shot with
    // flags 1, the others one-shots; each needs a view (see locusmark_Availability).
    {
        .file = L"locusmark.dcx",
        .classes = {{L"Drafting_Target", L"{72B5A040-78E9-11CE-BFE6-08003601C5EA}"},
                    {L"KeyspotAcceleratorHandler", L"{F1FC1C20-F839-11CE-A686-080036610F02}"},
                    {L"Drafting_Machine", L"{46D2B1ED-7025-11CE-BFE6-08003601C5EA}"},
                    {L"CreatePermanentKeyspotCmd", L"{55131731-72DF-11CF-A71C-080036610F02}"}},
        .commands = {{.progId = L"CreatePermanentKeyspotCmd", .kind = CommandKind{kVexOneShotCommand, 0}},
                     {.progId = L"Drafting_Target", .kind = CommandKind{kVexInteractiveCommand, 1}},
                     {.progId = L"KeyspotAcceleratorHandler", .kind = CommandKind{kVexOneShotCommand, 1}},
                     {.progId = L"Drafting_Machine", .kind = CommandKind{kVexOneShotCommand, 0}}},
        .availability = kWithAViewOnly,
    },
    {
        .file = L"mover.dcx",
        .classes = {{L"Move_Command", L"{119FB650-2E1E-11CE-83C5-08003601A74E}"},
                    {L"Rotate_Command", L"{7F6B6E90-234F-11CE-83C5-08003601A74E}"},
                    {L"Scale_Command", L"{AC7B2EE0-2EE9-11CE-83C5-08003601A74E}"},
                    {L"Mirror_Command", L"{D89314F0-2EE9-11CE-83C5-08003601A74E}"},
                    {L"Delete_Command", L"{02ABCDD0-2F25-11CE-83C5-08003601A74E}"},
                    {L"Refresh Screen Command", L"{703504E0-8752-11CF-A19D-08003643D602}"}},
        .commands = {{.progId = L"Delete_Command"}},
    },
    {
        .file = L"pagesetup.dcx",
        .classes = {{L"SheetSetup_Command", L"{6D7BF5F0-4748-11CE-BB8E-08003601BB4E}"}},
        .commands = {{.progId = L"SheetSetup_Command", .kind = CommandKind{kVexOneShotCommand, 0}}},
    },
    // Zoom is an interactive command with flags 5; without a view every command is disabled.
    {
        .file = L"panzoom.dcx",
        .classes = {{L"Paper AreaZoom Command", L"{15189CC4-C130-11CE-ADDA-080036000202}"},
                    {L"Paper FitView Command", L"{15189CC6-C130-11CE-ADDA-080036000202}"},
                    {L"Grid Display Toggle Command", L"{B417FE02-EA5E-11D1-A51D-08003643A402}"},
                    {L"Grid Snap Toggle Command", L"{B417FE01-EA5E-11D1-A51D-08003643A402}"},
                    {L"Paper PanView Command", L"{15189CC0-C130-11CE-ADDA-080036000202}"},
                    {L"Paper PrevView Command", L"{D2CF8661-C385-11CE-ADDB-080036000202}"},
                    {L"Paper Zoom Command", L"{15189CC3-C130-11CE-ADDA-080036000202}"}},
        .commands = {{.progId = L"Paper Zoom Command", .kind = CommandKind{kVexInteractiveCommand, 5}},
                     {.progId = L"Paper AreaZoom Command"},
                     {.progId = L"Paper FitView Command"},
                     {.progId = L"Grid Display Toggle Command"},
                     {.progId = L"Grid Snap Toggle Command"},
                     {.progId = L"Paper PanView Command"},
                     {.progId = L"Paper PrevView Command"}},
        .availability = kWithAViewOnly,
        .needsDraftingLibrary = false,
    },
    {
        .file = L"patterner.dcx",
        .classes = {{L"Cir_Matrix_Command", L"{29641650-9A91-11CE-9F49-08003601EE2A}"},
                    {L"Format Painter Command", L"{C4831550-BC7D-11CE-9564-08003601A74E}"},
                    {L"Rec_Matrix_Command", L"{E337A4F0-5EE0-11CE-9F49-08003601EE2A}"},
                    {L"DefaultModify_Command", L"{8F536CA0-28E2-11CE-8AEA-08003601B44A}"},
                    {L"KalPropertiesDefault", L"{FB41C800-1516-11CF-B09F-08003601C6B1}"}},
        .commands = {{.progId = L"Rec_Matrix_Command"}},
    },
    {
        .file = L"relater.dcx",
        .classes = {{L"Col_Command", L"{021B7EA0-18EB-11CE-9C0B-080036253302}"},
                    {L"Con_Command", L"{34640220-18EB-11CE-9C0B-080036253302}"},
                    {L"Equ_Command", L"{643A02C0-18EB-11CE-9C0B-080036253302}"},
                    {L"Frz_Command", L"{5FE1FE40-12D0-11CE-9C0B-080036253302}"},
                    {L"Hrz_Command", L"{16A81AF0-017E-11CE-9C0B-080036253302}"},
                    {L"Prl_Command", L"{F0C41710-FB49-11CD-9C0B-080036253302}"},
                    {L"Prp_Command", L"{8BACEF80-016D-11CE-9C0B-080036253302}"},
                    {L"Pto_Command", L"{E42F33B0-0AFB-11CE-9C0B-080036253302}"},
                    {L"Sya_Command", L"{95A495C0-BE07-11CE-9166-080036253302}"},
                    {L"Sym_Command", L"{47CA4180-18EB-11CE-9C0B-080036253302}"},
                    {L"Tgt_Command", L"{6BEF5600-0AD4-11CE-9C0B-080036253302}"}},
        .commands = {{.progId = L"Prl_Command"}},
    },
    // The modify line command answers for its handles and its undo steps.
    {
        .file = L"reshaper.dcx",
        .classes = {{L"ModifyLine_Command", L"{756C10D0-FCD1-11CD-8AEA-08003601B44A}"},
                    {L"ModifyRectangle_Command", L"{13F7A4C0-0ED9-11CE-8AEA-08003601B44A}"},
                    {L"ModifyGroup_Command", L"{13F7A4C1-0ED9-11CE-8AEA-08003601B44A}"},
                    {L"ModifyLineString_Command", L"{7EE11090-396D-11CF-AF5B-08003601B07A}"},
                    {L"ModifyComplexString_Command", L"{390FA150-36F8-11CF-AF57-08003601B07A}"},
                    {L"ModifySymbol_Command", L"{666BB580-2FB7-11CF-B59C-080036798002}"},
                    {L"ModifyArc_Command", L"{721C1D40-FCD2-11CD-8AEA-08003601B44A}"},
                    {L"ModifyCircle_Command", L"{CE7E5D70-0ED8-11CE-8AEA-08003601B44A}"},
                    {L"ModifyEllipse_Command", L"{04FDB350-0ED9-11CE-8AEA-08003601B44A}"},
                    {L"ModifyEllipArc_Command", L"{AF87F2F0-4B48-11CE-9E03-08003668F801}"},
                    {L"ModifyPoint_Command", L"{0ADEDB00-0ED9-11CE-8AEA-08003601B44A}"},
                    {L"ModifyCurve_Command", L"{FC2FC9C0-0ED8-11CE-8AEA-08003601B44A}"},
                    {L"InsertNodeOnCurve_Command", L"{4F15F840-9619-11CE-A0A9-08003601D92A}"},
                    {L"DeleteNodeOnCurve_Command", L"{E5DE4F30-9616-11CE-A0A9-08003601D92A}"},
                    {L"DropComplexString_Command", L"{D6C5B080-3A36-11CF-AF5C-08003601B07A}"},
                    {L"DropLineString_Command", L"{557739D0-3984-11CF-AF5B-08003601B07A}"}},
        .commands = {{.progId = L"ModifyLine_Command", .interfaces = {&IID_IVexModifyHandles, &IID_IVexMacroUndo}}},
    },
    {
        .file = L"rounder.dcx",
        .classes = {{L"Chamfer_Command", L"{291CC5F0-32DA-11CE-8AEA-08003601B44A}"},
                    {L"Fillet_Command", L"{F65B8AA0-32D9-11CE-8AEA-08003601B44A}"}},
        .commands = {{.progId = L"Fillet_Command"}},
    },
    {
        .file = L"scribe.dcx",
        .classes = {{L"Text_Command", L"{4F5A76B0-D70D-11CD-8AEA-08003601B44A}"},
                    {L"Text_Edit_Command", L"{1BE2048A-3119-11D2-BC8A-08003649F702}"},
                    {L"Modify_Text_Command", L"{43DAAFD0-B535-11CE-9164-080036253302}"},
                    {L"KalTxtPropCmd", L"{0B6778F0-2B6C-11CF-918F-080036253302}"},
                    {L"KalCharMapCmd", L"{92BFA900-ED2D-11CE-A001-08003601D9EF}"}},
        .commands = {{.progId = L"Text_Command"}},
    },
    {
        .file = L"shapeinfo.dcx",
        .classes = {{L"KalPropertiesArc", L"{40660700-63D4-11CE-9CA3-08003601E8DE}"},
                    {L"KalPropertiesCircle", L"{2F449460-63D5-11CE-9CA3-08003601E8DE}"},
                    {L"KalPropertiesCurve", L"{0D58CA30-A03D-11CE-A505-08003601E8DE}"},
                    {L"KalPropertiesEllipticalArc", L"{5F8777D0-63D8-11CE-9CA3-08003601E8DE}"},
                    {L"KalPropertiesEllipse", L"{A334CBB0-63D8-11CE-9CA3-08003601E8DE}"},
                    {L"KalPropertiesGroup", L"{D6488B21-63D8-11CE-9CA3-08003601E8DE}"},
                    {L"KalPropertiesLine", L"{0AFD4D40-63B0-11CE-9CA3-08003601E8DE}"},
                    {L"KalPropertiesPoint", L"{B08A8490-63D8-11CE-9CA3-08003601E8DE}"},
                    {L"KalPropertiesRectangle", L"{D6488B20-63D8-11CE-9CA3-08003601E8DE}"}},
        .commands = {{.progId = L"KalPropertiesLine", .kind = CommandKind{kVexOneShotCommand, 0}, .nullRefusal = NullRefusal::kReported}},
    },
    // One factory per command class, built in the module's class order; the two arc classes
    // share a program id and differ by class id.
    {
        .file = L"shapepen.dcx",
        .classes = {{L"Line_Command", L"{B6B6E660-D493-11CD-8AEA-08003601B44A}"},
                    {L"Line_Arc_Command", L"{E8A9B3B0-B8A4-11CE-9FCD-08003601D9EF}"},
                    {L"Point_Command", L"{E8B79230-06F2-11CE-9C0B-080036253302}"},
                    {L"Rectangle_Command", L"{BB41C410-D493-11CD-8AEA-08003601B44A}"},
                    {L"Arc_Command", L"{B01E13B2-E9BD-11CD-BFE5-08003601C5EA}"},
                    {L"Arc_Command", L"{2B8E8560-B889-11CE-9BF2-08003601C5EA}"},
                    {L"Circle_Command", L"{B1DC92F0-D493-11CD-8AEA-08003601B44A}"},
                    {L"Ellipse_Command", L"{9EE21C00-F030-11CD-8AEA-08003601B44A}"},
                    {L"BspCurve_Command", L"{BF324BD0-D493-11CD-8AEA-08003601B44A}"}},
        .commands = {{.progId = L"Line_Command"}},
    },
    // It needs the resource library and the symbol dialogs (see below); the conversion needs a
    // selected symbol, so it is disabled without a view.
    {
        .file = L"stampverbs.dcx",
        .classes = {{L"SymbolBrowser", L"{BCFB7000-47A3-11D0-A1D6-080036F1DB02}"},
                    {L"Symbol_Origin", L"{6C2AE370-46DD-11D0-97F0-080036CAF901}"},
                    {L"ConvertSymbolToGraphic", L"{AAA28612-1FFC-11CF-B6AF-080036D72102}"},
                    {L"EditSymbolProperties", L"{B4BD0230-ECFB-11CE-8A28-080036670B02}"},
                    {L"OpenSymbol", L"{C8377350-3537-11CF-B5A3-080036798002}"},
                    {L"EditSymbol", L"{8CF71570-5BBE-11CF-B5BC-080036798002}"},
                    {L"SymbolRibbonBarCMD", L"{0C36D300-1854-11CF-8A4F-080036670B02}"}},
        .commands = {{.progId = L"OpenSymbol"},
                     {.progId = L"ConvertSymbolToGraphic", .availability = kWithAViewOnly}},
        .needsDraftingLibrary = false,
    },
    {
        .file = L"surveyor.dcx",
        .classes = {{L"MeasureDist_Command", L"{303734A0-B16F-11CE-AC3B-08003601E4AA}"},
                    {L"MeasureDistanceAlong_Command", L"{99421642-0671-43FD-9EFF-9168C509BA57}"},
                    {L"MeasureArea_Command", L"{1E62E700-C9C2-11CE-AC43-08003601E4AA}"},
                    {L"MeasureAreaFloodPoint_Command", L"{A7AF1350-08A4-11CF-81B5-08003601E4AA}"},
                    {L"Fill_Command", L"{D694E4F0-CCE4-11CE-819A-08003601E4AA}"},
                    {L"ModifyBoundary_Command", L"{E7AFDE20-E151-11CE-8895-08003601EE2A}"},
                    {L"KalPropertiesBoundaryFill", L"{89D0E521-EDA6-11CE-B099-08003601C6B1}"}},
        .commands = {{.progId = L"MeasureDist_Command"},
                     {.progId = L"MeasureDistanceAlong_Command"},
                     {.progId = L"MeasureArea_Command"},
                     {.progId = L"MeasureAreaFloodPoint_Command"},
                     {.progId = L"Fill_Command"},
                     {.progId = L"KalPropertiesBoundaryFill"}},
    },
    {
        .file = L"visibility.dcx",
        .classes = {{L"DCMsgTrg", L"{8C5CAD10-BDF2-11CE-B81A-08003601E4B0}"}},
        .commands = {{.progId = L"DCMsgTrg"}},
    },
};

// "callout.dcx" checks as "callout_ModuleFrame".
std::string ModuleFrameSuite(const ModuleFacts& facts) {
  // The wide file name is turned into UTF-8 first, because the suite name has to be a narrow
  // string. The names in the table are plain ASCII, so the lossy conversion drops nothing. Taking
  // stem() removes only the last extension: "pagesetup.dcx" gives "pagesetup" and then
  // "pagesetup_ModuleFrame", while a name such as "a.b.dcx" would keep "a.b". The suite name
  // depends on nothing but the file name, so two rows for the same file would land in the same
  // suite; keep one row per module. One module's checks can be run alone with a filter such as
  // --gtest_filter=pagesetup_ModuleFrame.*
  return std::filesystem::path(resfile::WideToUtf8Lossy(facts.file)).stem().string() + "_ModuleFrame";
}

// The lambda is called on the spot, and the constant exists for that side effect: initializing it
// registers the tests during static initialization, ahead of RUN_ALL_TESTS, which is when
// GoogleTest needs to know them. It must stay below kModuleFrameFacts. Objects at namespace scope
// in one source file that need run-time initialization are set up in the order of their
// definitions, so here the table is complete before the loop reads it; moved above the table, the
// loop could walk rows not yet constructed. No test is running at this point, so GoogleTest
// assertions don't belong in this lambda.
const bool kModuleFramesRegistered = [] {
  // Each row is bound by reference, so what goes to the registration is the table's own element,
  // which lives as long as the program and is still there when the tests run later. Iterating by
  // value would hand over a copy that dies at the end of its pass. The suite name has the opposite
  // lifetime: ModuleFrameSuite returns a temporary string, and the pointer from c_str() is good
  // only until the registration call returns. Suites are registered in table order, from
  // appverbs_ModuleFrame to visibility_ModuleFrame.
  for (const ModuleFacts& facts : kModuleFrameFacts)
    shell::testing::RegisterModuleFrameTests(ModuleFrameSuite(facts).c_str(), facts);
  // The value carries no result of the registration; it is there because the constant needs
  // something to be initialized with. It is reached once every row has been handed over, and a
  // registration that failed without throwing would still end in true.
  return true;
}();

}  // namespace
