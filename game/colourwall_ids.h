// Window class, control IDs and the names of the main window's controls.
// The black-box tests include this header to find the game's windows.
#pragma once

namespace colourwall {

// Class of the main window (one per process).
constexpr const char kMainWindowClass[] = "ColourWallMainWindow";

// Controls of the main window's form; the comment gives the form name.
enum ControlId : int {
  kBuildButton = 104,        // 按钮4 "生成魔方墙"
  kReplaceButton = 101,      // 按钮1 "替换"
  kHintButton = 103,         // 按钮3 "找不到 看提示"
  kInstructionLabel = 302,   // 透明标签2, the instruction to the player
  kTemplateCell = 201,       // 标签1, hidden template every cell is cloned from
  kCurtain = 202,            // 标签2, black curtain over the board
  kBoardWidthField = 401,    // 编辑框宽度 boardWidth
  kBoardHeightField = 402,   // 编辑框高度 boardHeight
  kColumnCountField = 411,   // 编辑框1 columnCount
  kRowCountField = 412,      // 编辑框2 rowCount
  kSlotCountField = 414,     // 编辑框4 slotCount
  kPairColourField = 501,    // 颜色选择器1 pairColour (hidden colour field)
};

// Cells: the left-wall cell of slot k has ID kLeftCellBase + k, the right-wall
// cell kRightCellBase + k (k = 1..kSlotLimit). A slot keeps its cell, and so
// its ID, across builds.
constexpr int kSlotLimit = 4000;
constexpr int kLeftCellBase = 10000;
constexpr int kRightCellBase = 20000;

}  // namespace colourwall
