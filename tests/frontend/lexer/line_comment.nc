a // comment ，（
b//x