second main
