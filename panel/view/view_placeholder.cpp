// The view library's sources live beside this file.
