#pragma once

class QWidget;

// The dark colours and title font of every CustomGroupBox under root (recursively), through the
// box's property setters: background (45,45,45), border (68,68,68), title (224,224,224),
// "Microsoft YaHei UI" 9 pt.
void darkenGroupBoxes(QWidget *root);

// Every CustomGroupBox under root keeps at least the height its title band and its layout need,
// measured once root is polished (its style sheet decides the children's sizes). Without this a
// box's fixed 50-pixel minimum lets a short window squeeze its contents out of sight.
void fitGroupBoxesToContents(QWidget *root);
