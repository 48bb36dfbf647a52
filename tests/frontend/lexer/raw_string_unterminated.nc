r"(never closed
still