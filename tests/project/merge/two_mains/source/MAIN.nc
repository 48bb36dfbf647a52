upper main
