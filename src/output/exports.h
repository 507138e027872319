// The crossword as files for other programs: SVG of the empty and of the
// filled grid, PNG of the empty grid at a chosen resolution, ipuz (JSON),
// each made in memory first so that it is written whole or not at all.
#pragma once
#include <QByteArray>
#include <string>

#include "output/print_content.h"

namespace output {

// The grid's cell is as large as on the saved pictures: 30 pixels at 96 dots
// per inch (about 7.9 mm), with a margin of one cell on every side.
constexpr double ExportCellInches = 30.0 / 96.0;
constexpr int DefaultPngDpi = 300;
constexpr int MinPngDpi = 72;
constexpr int MaxPngDpi = 600;

QByteArray SvgBytes(const PrintContent& content, bool letters);

// Raises core::Error for a resolution outside MinPngDpi..MaxPngDpi.
QByteArray PngBytes(const PrintContent& content, bool letters, int dpi);

// ipuz version 2, kind crossword, UTF-8.
std::string IpuzText(const PrintContent& content);

}  // namespace output
