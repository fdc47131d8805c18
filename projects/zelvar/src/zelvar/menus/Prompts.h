#pragma once
// Yes/no prompts in the common frame: the answer of the tick and the painter.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"

namespace zelvar {

using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DGraphics;

enum PromptAnswer : int32_t { kNoAnswer = 0, kAnswerYes = 1, kAnswerNo = 2 };

// Fire or the left soft key answers yes, the right soft key no (it wins when both come in one
// tick); an answer clears the input, no answer leaves it alone.
int32_t pollOkCancel();
// Stores the title as the page title; frame, strip, yes/no soft keys and the body lines centred
// down the text rectangle and across the panel.
void paintDialog(DPtr<DGraphics> g, DPtr<DObjectArrayOf<DString>> lines, DPtr<DString> title);

}  // namespace zelvar
