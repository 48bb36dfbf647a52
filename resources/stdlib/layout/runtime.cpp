// Flex layout. The commands are built on the Taitank flexbox library; a build without it
// (TAITANK_AVAILABLE undefined) gets these stand-ins, which keep a program that uses the commands
// building and running: nodes are never created (0), setters do nothing, and every read is 0.
#include <cstdint>

#ifndef TAITANK_AVAILABLE
intptr_t NQ_Layout_CreateRoot(intptr_t = 0, intptr_t = 0) { return 0; }
intptr_t NQ_Layout_AddChild(intptr_t) { return 0; }
void NQ_Layout_SetWidth(intptr_t, intptr_t) {}
void NQ_Layout_SetHeight(intptr_t, intptr_t) {}
void NQ_Layout_SetDirection(intptr_t, intptr_t) {}
void NQ_Layout_SetFlexGrow(intptr_t, double) {}
void NQ_Layout_SetFlexShrink(intptr_t, double) {}
void NQ_Layout_SetJustifyContent(intptr_t, intptr_t) {}
void NQ_Layout_SetAlignItems(intptr_t, intptr_t) {}
void NQ_Layout_SetPadding(intptr_t, intptr_t, intptr_t = -1) {}
void NQ_Layout_SetMargin(intptr_t, intptr_t, intptr_t = -1) {}
void NQ_Layout_SetWrap(intptr_t, bool) {}
void NQ_Layout_Calculate(intptr_t, intptr_t = 0, intptr_t = 0) {}
intptr_t NQ_Layout_GetLeft(intptr_t) { return 0; }
intptr_t NQ_Layout_GetTop(intptr_t) { return 0; }
intptr_t NQ_Layout_GetWidth(intptr_t) { return 0; }
intptr_t NQ_Layout_GetHeight(intptr_t) { return 0; }
bool NQ_Layout_ApplyToControl(intptr_t, intptr_t) { return false; }
void NQ_Layout_Free(intptr_t) {}
#endif
