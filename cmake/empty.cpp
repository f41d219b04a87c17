// Lets a library exist while its folder holds no source.
