#include "cstables.h"

#include <array>

namespace {

constexpr int kMetric = 1, kInch = 2, kInchSmall = 3;

constexpr std::array<PaperSizeEntry, 48> kPaperSizes = {{
    {8.5, 13, 12181, kInchSmall},    {13, 8.5, 12180, kInchSmall},    {8.5, 14, 12179, kInchSmall},
    {14, 8.5, 12178, kInchSmall},    {7.5, 10.5, 12177, kInchSmall},  {10.5, 7.5, 12176, kInchSmall},
    {5.5, 8.5, 12175, kInchSmall},   {8.5, 5.5, 12174, kInchSmall},   {4.125, 9.5, 12173, kInchSmall},
    {9.5, 4.125, 12015, kInchSmall}, {3.875, 7.5, 12016, kInchSmall}, {7.5, 3.875, 12017, kInchSmall},
    {8.5, 11, 12018, kInch},         {11, 8.5, 12019, kInch},         {11, 17, 12020, kInch},
    {17, 11, 12021, kInch},          {17, 22, 12172, kInch},          {22, 17, 12171, kInch},
    {22, 34, 12170, kInch},          {34, 22, 12169, kInch},          {34, 44, 12166, kInch},
    {44, 34, 12165, kInch},          {24, 36, 12164, kInch},          {36, 24, 12163, kInch},
    {36, 48, 12162, kInch},          {48, 36, 12161, kInch},
    {148, 210, 12160, kMetric},      {210, 148, 12158, kMetric},      {210, 297, 12034, kMetric},
    {297, 210, 12035, kMetric},      {297, 420, 12036, kMetric},      {420, 297, 12037, kMetric},
    {420, 594, 12038, kMetric},      {594, 420, 12039, kMetric},      {594, 841, 12040, kMetric},
    {841, 594, 12041, kMetric},      {841, 1189, 12042, kMetric},     {1189, 841, 12043, kMetric},
    {182, 257, 12044, kMetric},      {257, 182, 12045, kMetric},      {250, 354, 12046, kMetric},
    {354, 250, 12047, kMetric},      {162, 229, 12048, kMetric},      {229, 162, 12049, kMetric},
    {110, 220, 12050, kMetric},      {220, 110, 12051, kMetric},      {215, 275, 12052, kMetric},
    {275, 215, 12053, kMetric},
}};

constexpr std::array<PaperUnitEntry, 3> kUnits = {{{12098, UOM_INCH}, {12099, UOM_MILLIMETRE}, {12100, UOM_CENTIMETRE}}};

constexpr std::array<PrecisionEntry, 10> kPrecisions = {{
    {12101, {UOM_DECIMAL, 0}},  {12102, {UOM_DECIMAL, 1}},  {12103, {UOM_DECIMAL, 2}},
    {12104, {UOM_DECIMAL, 3}},  {12110, {UOM_DECIMAL, 4}},  {12116, {UOM_FRACTION, 2}},
    {12123, {UOM_FRACTION, 4}}, {12125, {UOM_FRACTION, 8}}, {12127, {UOM_FRACTION, 16}},
    {12131, {UOM_FRACTION, 32}},
}};

}  // namespace

std::span<const PaperSizeEntry> PaperSizes() { return kPaperSizes; }
std::span<const PaperUnitEntry> PaperUnits() { return kUnits; }
std::span<const PrecisionEntry> Precisions() { return kPrecisions; }
