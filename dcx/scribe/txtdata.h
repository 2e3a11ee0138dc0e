// The text property record: every property of text boxes that the text property sheet
// shows, with a flag record that says, per property, whether all the boxes read agree on it
// and whether the user changed it. ReadTextProperties gathers it from every text box of a
// select set; WriteTextProperties writes back only what the user changed, in a fixed order.
//
// The record owns its strings: each is a value of its own (absent for "none"), so every
// copy of a record is a full copy and whatever one copy does to a name leaves the others
// as they were.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "drawcore/document_interfaces.h"

using TextPropertyString = std::optional<std::wstring>;

struct TextProperties {
  int LanguageId = 0;
  TextPropertyString FontName;
  double Size = 0;
  int FontStyle = 1;  // 1 regular, 2 bold, 3 italic, 4 bold italic
  int Underline = 0;
  COLORREF Color = 0;
  double ParagraphSpacingFirst = 0;
  double ParagraphSpacingSecond = 0;
  double LineSpacing = 0;
  int ParagraphJustification = 0;
  int SizeUnit = 13;
  int Border = 0;
  TextPropertyString BorderLineStyle;
  COLORREF BorderColor = 0;
  double BorderLineWidth = 0;
  int BorderType = 0;
  int ParagraphSeparators = 0;
  double ShadowOffset = 0;
  int Fill = 0;
  COLORREF FillColor = 0;
  int Shadow = 0;
  TextPropertyString LayerName;
  double OriginX = 0, OriginY = 0;
  double Width = 0, Height = 0;
  double Angle = 0;
  int FlowOri = 0;
  int WidthMode = 0, HeightMode = 0;
  int HorizontalJustification = 3;
  int VerticalJustification = 7;
  double TopMargin = 0, BottomMargin = 0, LeftMargin = 0, RightMargin = 0;
  // The axis that holds the text box alignment follows FlowOri: the vertical one for
  // flow 0, the horizontal one for flow 1; the other holds the paragraph justification.
  int HorizontalAlignment = 0;
  int VerticalAlignment = 0;
  int UnitKind = 11;  // 11 paper sizes, 12 model sizes
  TextPropertyString StyleName;  // shown, never written

  bool operator==(const TextProperties&) const = default;
};

// One entry of TextPropertyFlags per property.
enum class TextProp {
  LanguageId, FontName, Size, FontStyle, Underline, Color, ParagraphSpacingFirst, ParagraphSpacingSecond,
  LineSpacing, ParagraphJustification, SizeUnit, Border, BorderLineStyle, BorderColor, BorderLineWidth,
  BorderType, ParagraphSeparators, ShadowOffset, Fill, FillColor, Shadow, LayerName, OriginX, OriginY, Width,
  Height, Angle, FlowOri, WidthMode, HeightMode, HorizontalJustification, VerticalJustification, TopMargin,
  BottomMargin, LeftMargin, RightMargin, HorizontalAlignment, VerticalAlignment, UnitKind, StyleName, Count
};

struct TextPropertyFlag {
  int valid = 0;    // 1 once read
  int same = 0;     // 1 while every box read agrees
  int changed = 0;  // 1 once a page changed the value: it is written
};

struct TextPropertyFlags {
  std::array<TextPropertyFlag, static_cast<size_t>(TextProp::Count)> entries{};

  TextPropertyFlag& operator[](TextProp p) { return entries[static_cast<size_t>(p)]; }
  const TextPropertyFlag& operator[](TextProp p) const { return entries[static_cast<size_t>(p)]; }
  // Every entry valid and same, none changed: the state before reading.
  void Start();
  // The user gave the property a value: it is the same for all and is written.
  void Touch(TextProp p) { (*this)[p].same = (*this)[p].changed = 1; }
  bool Same(TextProp p) const { return (*this)[p].same != 0; }
  bool Changed(TextProp p) const { return (*this)[p].changed != 0; }
};

void ResetTextProperties(TextProperties& record);
HRESULT ReadTextProperties(TextProperties& record, IVexSelectSet* selectSet, TextPropertyFlags& flags);
HRESULT WriteTextProperties(const TextProperties& record, IVexSelectSet* selectSet, const TextPropertyFlags& flags);
