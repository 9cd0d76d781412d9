// The window's precompiled Qt headers are made from this file.
