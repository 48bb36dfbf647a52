first main
