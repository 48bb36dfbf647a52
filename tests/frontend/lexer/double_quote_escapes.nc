"x\qy" "\n" "a\rb" "multi
line"