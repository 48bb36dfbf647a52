	.file	"unit.cpp"
	.text
	.section	.text$_ZL9helperOfii,"x"
	.p2align 4
	.def	_ZL9helperOfii;	.scl	3;	.type	32;	.endef
	.seh_proc	_ZL9helperOfii
_ZL9helperOfii:
.LFB1:
	.seh_endprologue
	leal	(%rcx,%rdx), %eax
	ret
	.seh_endproc
	.section	.text$_Z8NQ_Valuei,"x"
	.p2align 4
	.globl	_Z8NQ_Valuei
	.def	_Z8NQ_Valuei;	.scl	2;	.type	32;	.endef
	.seh_proc	_Z8NQ_Valuei
_Z8NQ_Valuei:
.LFB2:
	.seh_endprologue
	movl	%ecx, %edx
	jmp	_ZL9helperOfii
	.seh_endproc
	.section	.text$_ZN7Inlined3getEv,"x"
	.linkonce discard
	.p2align 4
	.globl	_ZN7Inlined3getEv
	.def	_ZN7Inlined3getEv;	.scl	2;	.type	32;	.endef
_ZN7Inlined3getEv:
	ret
	.globl	g_counter
	.section	.data$g_counter,"w"
	.align 4
g_counter:
	.long	7
	.section .rdata,"dr"
.LC0:
	.ascii "shared literal\0"
	.section	.text$_Z8NQ_Valuei,"x"
	nop
	.section	.text.startup._GLOBAL__sub_I_g_counter,"x"
_GLOBAL__sub_I_g_counter:
	ret
	.section	.ctors,"w"
	.align 8
	.quad	_GLOBAL__sub_I_g_counter
	.section	.rdata$.refptr.g_other, "dr"
	.globl	.refptr.g_other
	.linkonce	discard
.refptr.g_other:
	.quad	g_other
	.ident	"GCC: (GNU) 12-posix"
	.section	.rdata$zzz,"dr"
	.ascii "no label of its name\0"
	.section	.text$_Z3fooi,"x"
	.globl	__Z3fooi
__Z3fooi:
	ret
	.globl	_bar
	.section	.data$bar,"w"
_bar:
	.long	3
	.section	.data$_ZL7s_count,"w"
_ZL7s_count:
	.long	0
	.section	.data$LDFCM0,"w"
	.align 4
LDFCM0:
	.long	___gxx_personality_v0
