a /* open
forever