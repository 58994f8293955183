// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The benchmark's baseline: a program that does nothing, compiled and linked
// exactly as the real one is, so that the difference between the two is
// what the real program's own code costs.
int main() { return 0; }
