; K_CARD.DRV: the digitizer driver the program far-calls.
;
; The program writes a command and settings into the parameter block below
; and calls the first byte; the driver answers through the flags word and
; delivers a grab as bit planes in the program's buffer. The image may sit
; at any 16-byte boundary of its segment, so data is reached through a data
; segment worked out from where the code finds itself.
;
; Commands: 0 finds the card, 1 reads its variant and loads the timing for
; the narrow picture, 2 grabs. A grab samples 320 x 200 and hands it over
; as the mode's 512 x 400: each group of five samples fills eight pixels
; (the 2nd, 5th and 8th repeat their left neighbour) and every line is given
; twice. Plane 0 holds bit 3 of each sample, plane 1 bit 2, plane 2 bit 1.
; Setting A is the level, setting B the reference (12 the usual one); C and D
; are carried.
;
; The read-out wants a 386: a line comes in with one string of doubleword
; reads (the bus splits each into the card's four data ports in turn), and
; the planes are built through tables, ten samples at a time, with FS and GS
; holding the second and third plane.

bits 16
cpu 386
org 0

start:          jmp near entry
                db 'K_CARD digitizer driver 1.0', 0
                times 42-($-$$) db 0

; --- parameter block ---------------------------------------------------------
buffer:         dd 0            ; 42 grab buffer (far pointer)
plane_paras:    dw 0            ; 46 paragraphs of one buffer plane
mode:           dw 0            ; 48
command:        dw 0            ; 50
depth:          dw 3            ; 52 planes wanted
set_a:          dw 7            ; 54 level
set_b:          dw 12           ; 56 reference
set_d:          dw 0            ; 58
set_c:          dw 0            ; 60
flags:          dw 0            ; 62 bit 0 field flag, bit 1 picture taken
                times 80-($-$$) db 0

; --- mode table: one 96-byte record a mode, a -1 record after the last -------
%macro MODE 7                   ; width height planes maxD maxC maxA maxB
                dw 0
                times 64 db 0
                dw %1, %2, %3, %4, %5, %6, %7
                times 16 db 0
%endmacro
                MODE 512, 400, 1, 15, 15, 15, 15
                MODE 512, 400, 3, 15, 15, 15, 15
                dw -1
                times 94 db 0

; --- the driver's own state ----------------------------------------------------
port:           dw 0            ; card base port, 0 when none answered
variant:        db 0            ; status bit 7 of the card
control:        db 0x08         ; control byte last written
control_word:   dw 0x4777
budget:         dw 0            ; status reads left for the current wait
parity:         db 0
last_tick:      dw 0
narrow_timing:  db 0x32, 0x28, 0x28, 0x11, 0x23, 0x00, 0x22, 0x23, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00
probe_ports:    dw 0x200, 0x210, 0x300, 0x310
line:           times 160 db 0  ; one line of the card, two samples a byte, high nibble first
row_planes:     dw 0            ; planes being stored

CARD_INDEX      equ 0
CARD_VALUE      equ 1
CARD_DATA       equ 8
CARD_DATA2      equ 10
FIELD_PULSE     equ 0x01
LINE_PULSE      equ 0x02
PARITY_BIT      equ 0x04
ACQUIRING       equ 0x40
TRIGGER         equ 0x01
FLAG_FIELD      equ 0x0001
FLAG_TAKEN      equ 0x0002

entry:          pushf
                pusha
                push ds
                push es
                call .here
.here:          pop ax
                sub ax, .here
                shr ax, 4
                mov bx, cs
                add ax, bx
                mov ds, ax
                mov es, ax
                cld
                mov ax, [command]
                cmp ax, 0
                je .find
                cmp ax, 1
                je .prepare
                cmp ax, 2
                je .grab
                jmp .done
.find:          call find_card
                jmp .done
.prepare:       call prepare
                jmp .done
.grab:          and word [flags], ~FLAG_TAKEN
                call grab
                jc .done
                or word [flags], FLAG_TAKEN
.done:          pop es
                pop ds
                popa
                popf
                retf

; Looks for field pulses at each base port in turn.
find_card:      mov si, probe_ports
                mov cx, 4
.next:          lodsw
                mov [port], ax
                mov word [budget], 32767
                mov bl, FIELD_PULSE
                call wait_rising
                jnc .found
                loop .next
                mov word [port], 0
.found:         ret

prepare:        mov dx, [port]
                test dx, dx
                jz .out
                in al, dx
                rol al, 1
                and al, 1
                mov [variant], al
                call load_narrow
.out:           ret

load_narrow:    mov byte [control], 0x08
                mov si, narrow_timing
                mov dx, [port]
                add dx, CARD_DATA
                mov al, [control]
                out dx, al
                xor cx, cx
.reg:           mov al, cl
                mov ah, [si]
                inc si
                call write_timing
                inc cx
                cmp cx, 14
                jb .reg
                or byte [control], 0x06
                ret

; al = register, ah = value.
write_timing:   mov dx, [port]
                out dx, al
                inc dx
                mov al, ah
                out dx, al
                ret

; Reads the status while bit bl is set (bh = 1) or clear (bh = 0).
; CF when the budget ran out; al = the last status read.
wait_while:     push cx
                mov dx, [port]
                mov cx, [budget]
                test bh, bh
                jz .while_clear
.while_set:     jcxz .out
                dec cx
                in al, dx
                test al, bl
                jnz .while_set
                jmp .done
.while_clear:   jcxz .out
                dec cx
                in al, dx
                test al, bl
                jz .while_clear
.done:          mov [budget], cx
                pop cx
                clc
                ret
.out:           mov [budget], cx
                pop cx
                stc
                ret

wait_rising:    mov bh, 1
                call wait_while
                jc .r
                mov bh, 0
                call wait_while
.r:             ret

timer_start:    mov al, 0xB0
                out 0x43, al
                mov al, 0xFF
                out 0x42, al
                out 0x42, al
                in al, 0x61
                or al, 1
                out 0x61, al
                ret

; ax = timer channel 2's count.
timer_latch:    mov al, 0x80
                out 0x43, al
                in al, 0x42
                mov ah, al
                in al, 0x42
                xchg al, ah
                ret

; Shifts the control word in, lowest bit first, on top of control byte al.
shift_word:     mov dx, [port]
                add dx, CARD_DATA
                mov bx, [control_word]
                mov cx, 16
.bit:           mov ah, al
                shr bx, 1
                jnc .zero
                or ah, 0x20
.zero:          xchg al, ah
                out dx, al
                or al, 0x10
                out dx, al
                xchg al, ah
                loop .bit
                ret

; ax = field parity (0 or 4) at the next field pulse; CF without one.
field_sync:     call timer_start
                mov al, [control]
                cmp byte [variant], 0
                je .shift
                inc al
.shift:         call shift_word
                mov word [budget], 0xFFFF
.edge:          mov bl, FIELD_PULSE
                call wait_rising
                jc .fail
                and al, PARITY_BIT
                mov [parity], al
                cmp byte [variant], 0
                je .ok
                call timer_latch
                not ax
                cmp ax, 700
                jb .edge
.ok:            xor ax, ax
                mov al, [parity]
                clc
                ret
.fail:          mov ax, -1
                stc
                ret

; Sets the control word from the settings and the camera input.
make_word:      mov ax, [set_a]
                and ax, 15
                mov bx, 15
                sub bx, ax
                shl bx, 8
                shl ax, 4
                or ax, bx
                mov bx, [set_b]
                add bx, 3
                cmp bx, 15
                jbe .b
                mov bx, 15
.b:             or ax, bx
                or ax, 0x4000
                mov [control_word], ax
                ret

grab:           cmp word [port], 0
                je .fail
                call make_word
                call load_narrow
                call field_sync
                jnc .synced
                call field_sync
                jc .fail
.synced:        mov cx, ax
                test word [flags], FLAG_FIELD
                setnz bl
                test cx, cx
                setnz bh
                cmp byte [variant], 0
                je .v0
                cmp bl, bh
                jne .acquire
                call field_sync
                jmp .acquire
.v0:            test bh, bh
                jnz .acquire
                test bl, bl
                jz .acquire
                call field_sync
.acquire:       call acquire
                jc .fail
                call read_out
                clc
                ret
.fail:          stc
                ret

acquire:        call timer_start
                mov word [budget], 0xFFFF
                mov bx, 0x0100 | FIELD_PULSE
                call wait_while
                jc .fail
                cli
                mov bx, LINE_PULSE
                call wait_while
                jc .fail
                call timer_latch
                mov [last_tick], ax
.full:          mov bl, LINE_PULSE
                call wait_rising
                jc .fail
                call timer_latch
                mov cx, [last_tick]
                mov [last_tick], ax
                sub cx, ax
                cmp cx, 48
                jb .full
                mov ax, 0x0204
                call write_timing
                mov dx, [port]
                add dx, CARD_DATA
                mov al, [control]
                or al, TRIGGER
                out dx, al
                mov cx, 26
.count:         push cx
                mov bl, LINE_PULSE
                call wait_rising
                pop cx
                jc .counted
                loop .count
.counted:       mov ax, 0x2304
                call write_timing
                sti
                mov bx, 0x0100 | ACQUIRING
                call wait_while
                jc .fail
                mov dx, [port]
                add dx, CARD_DATA
                mov al, [control]
                and al, ~TRIGGER
                out dx, al
                in al, 0x61
                and al, 0xFE
                out 0x61, al
                clc
                ret
.fail:          sti
                stc
                ret

read_out:       mov byte [control], 0x0C
                mov ax, 41 << 8
                call write_timing
                mov dx, [port]
                add dx, CARD_DATA
                mov al, [control]
                and al, 0x80
                out dx, al
                in ax, dx
                mov al, [control]
                out dx, al
                mov cx, 36
.skip:          push cx
                call read_line
                pop cx
                loop .skip
                xor bx, bx
.line:          push bx
                call read_line
                pop bx
                call store_line
                inc bx
                cmp bx, 200
                jb .line
                mov dx, [port]
                add dx, CARD_DATA
                mov al, [control]
                and al, 0x80
                out dx, al
                ret

; One line of the card into line, then its line end.
read_line:      push es
                push ds
                pop es
                mov di, line
                mov dx, [port]
                add dx, CARD_DATA
                mov cx, 40
                rep insd                ; 40 groups of four bytes: ports 8, 9, 10, 11
                in al, dx
                add dx, 2
                in al, dx
                sub dx, 2
                in al, dx
                add dx, 2
                in al, dx
                pop es
                ret

; Ten samples (five bytes of line at si) into two bytes of each of the
; planes wanted, in row 2bx: es, fs and gs hold the planes, di the offset of
; the row; ebx's upper bits are clear. The tables give, for a byte of the
; line, the bits its two samples set in each plane's byte: first plane in
; the lowest byte. Row 2bx + 1 is copied from it afterwards, a string move
; a plane.
%macro BLOCKS 1                 ; planes wanted
%%block:        mov bl, [si]
                mov eax, [sample_bits_0 + ebx * 4]
                mov bl, [si + 1]
                or eax, [sample_bits_1 + ebx * 4]
                mov bl, [si + 2]
                or eax, [sample_bits_2a + ebx * 4]
                mov edx, [sample_bits_2b + ebx * 4]
                mov bl, [si + 3]
                or edx, [sample_bits_3 + ebx * 4]
                mov bl, [si + 4]
                or edx, [sample_bits_4 + ebx * 4]
                add si, 5
                mov [es:di], al
                mov [es:di + 1], dl
%if %1 >= 2
                mov [fs:di], ah
                mov [fs:di + 1], dh
%endif
%if %1 >= 3
                shr eax, 16
                shr edx, 16
                mov [gs:di], al
                mov [gs:di + 1], dl
%endif
                add di, 2
                dec cx
                jnz near %%block
                jmp .double
%endmacro

; Line bx of the picture into rows 2bx and 2bx + 1 of each plane wanted.
store_line:     push es
                push bx
                mov cx, [depth]
                mov ax, [mode]
                mov si, ax
                shl si, 5               ; mode * 96
                shl ax, 6
                add si, ax
                mov ax, [80 + 70 + si]  ; the mode's planes
                cmp cx, ax
                jbe .planes
                mov cx, ax
.planes:        mov ax, [buffer + 2]
                mov es, ax
                add ax, [plane_paras]
                mov fs, ax
                add ax, [plane_paras]
                mov gs, ax
                mov di, bx
                shl di, 7
                add di, [buffer]
                mov bp, di              ; the row's start, for the copy
                mov [row_planes], cx
                mov si, line
                xor ebx, ebx
                mov ax, cx
                mov cx, 32
                cmp ax, 1
                je .one
                cmp ax, 2
                je .two
                cmp ax, 0
                je .out
                BLOCKS 3
.one:           BLOCKS 1
.two:           BLOCKS 2
.double:        mov cx, [row_planes]
                mov ax, es
                call double_row
                cmp cx, 1
                je .out
                mov ax, fs
                call double_row
                cmp cx, 2
                je .out
                mov ax, gs
                call double_row
.out:           pop bx
                pop es
                ret

; The row at bp of the plane in segment ax copied to the row below it.
double_row:     push ds
                push cx
                mov ds, ax
                mov es, ax
                mov si, bp
                lea di, [bp + 64]
                mov cx, 16
                rep movsd
                pop cx
                pop ds
                ret

; sample_bits_N: for each byte value, the bits its high and low samples set
; in the three planes' bytes (masks of the pixels each sample fills).
%macro SAMPLE_BITS 2            ; high sample's pixels, low sample's pixels
%assign v 0
%rep 256
%assign hi v >> 4
%assign lo v & 15
                db ((hi >> 3) & 1) * %1 | ((lo >> 3) & 1) * %2
                db ((hi >> 2) & 1) * %1 | ((lo >> 2) & 1) * %2
                db ((hi >> 1) & 1) * %1 | ((lo >> 1) & 1) * %2
                db 0
%assign v v + 1
%endrep
%endmacro
sample_bits_0:  SAMPLE_BITS 0xC0, 0x20  ; samples 1 and 2 of the first five
sample_bits_1:  SAMPLE_BITS 0x18, 0x04  ; 3 and 4
sample_bits_2a: SAMPLE_BITS 0x03, 0x00  ; 5
sample_bits_2b: SAMPLE_BITS 0x00, 0xC0  ; 1 of the second five
sample_bits_3:  SAMPLE_BITS 0x20, 0x18  ; 2 and 3
sample_bits_4:  SAMPLE_BITS 0x04, 0x03  ; 4 and 5
