// The window suites' precompiled Qt headers are made from this file.
