R"(x
y\n)" r 
 "(spaced)"