/* The benchmark's floor: no C runtime at all, only the exit system call. */
void _start(void) {
  __asm__ volatile(
      "mov $60, %eax\n\t"  /* exit */
      "xor %edi, %edi\n\t" /* status 0 */
      "syscall");
}
