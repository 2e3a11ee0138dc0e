/*
 * Starts the previously read record cleared and keeps the undo text id.
 */
#include "dimsheetcmd.h"


IMPLEMENT_DYNAMIC(DimSheetCommand, VexMsgTarget)

DimSheetCommand::DimSheetCommand(UINT undoText) : m_undoText(undoText) { DimensionStyleClear(&m_readRecord); }

DimSheetCommand::~DimSheetCommand() = default;
