#pragma once

// The Windows font families that component properties name ("宋体", "微软雅黑", "Microsoft YaHei UI")
// are missing on other systems; this maps them to installed CJK families so Chinese text never
// shows as boxes. Registers once per process; later calls do nothing.
void registerDesignerFontSubstitutes();
