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

bits 16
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
samples:        times 320 db 0  ; one line of the card, a sample a byte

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
wait_while:     mov dx, [port]
.loop:          cmp word [budget], 0
                je .out
                dec word [budget]
                in al, dx
                test al, bl
                jz .clear
                test bh, bh
                jnz .loop
                clc
                ret
.clear:         test bh, bh
                jz .loop
                clc
                ret
.out:           stc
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

; One line of the card into samples, then its line end.
read_line:      push es
                push ds
                pop es
                mov di, samples
                mov dx, [port]
                add dx, CARD_DATA
                mov cx, 40
.group:         in ax, dx
                call unpack2
                add dx, 2
                in ax, dx
                sub dx, 2
                call unpack2
                loop .group
                in al, dx
                add dx, 2
                in al, dx
                sub dx, 2
                in al, dx
                add dx, 2
                in al, dx
                pop es
                ret

unpack2:        push ax
                call unpack1
                pop ax
                mov al, ah
unpack1:        mov ah, al
                shr al, 4
                stosb
                mov al, ah
                and al, 15
                stosb
                ret

%macro PUT 1
                lodsb
                and al, dl
                neg al
                sbb al, al
                and al, %1
                or ah, al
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
                mov di, bx
                shl di, 7
                add di, [buffer]
                mov dl, 8
.plane:         jcxz .out
                push cx
                push di
                mov si, samples
                mov cx, 64
.byte:          xor ah, ah
                PUT 0xC0
                PUT 0x20
                PUT 0x18
                PUT 0x04
                PUT 0x03
                mov al, ah
                mov [es:di + 64], al
                stosb
                loop .byte
                pop di
                pop cx
                mov ax, es
                add ax, [plane_paras]
                mov es, ax
                shr dl, 1
                dec cx
                jmp .plane
.out:           pop bx
                pop es
                ret
