!***********************************************************************
! ReadFormattedNumbers.f (Kinetra program file, copied into generated
! Fortran programs that read an input file)
!
! CALL KTROW(IUNIT, NAME, UNITS, IMODE, VALUE) reads the next row that
! is not empty of the input file on IUNIT: "description  quantity
! units | value".  The row must be the quantity's own, its value one
! whole decimal number within the range of a double, and its units
! (IMODE 1) a unit of the table the program holds (KTUNIT, KTUPRE,
! written by Kinetra beside this file), of the kind of UNITS: the value
! is converted from them into the units of UNITS.  IMODE 0 leaves the
! units column unread; IMODE 2 requires UNITS as written.  A fault is
! a text in KTMSG (COMMON/KTFAIL/), which the caller reports.
! No statement is continued and no line is longer than 72 columns, so
! the file compiles as fixed and free form.
!***********************************************************************
      SUBROUTINE KTROW(IUNIT, NAME, UNITS, IMODE, VALUE)
      INTEGER IUNIT, IMODE, IOS, I, N, NN, IBAR, IFIRST, IFOUND, ICODE
      CHARACTER*(*) NAME, UNITS
      DOUBLE PRECISION VALUE, X, FFROM, FTO, EFROM(5), ETO(5)
      CHARACTER*1024 LINE
      CHARACTER*240 KTMSG
      CHARACTER*80 UTXT
      LOGICAL KTNAME, KTNUMB
      COMMON/KTFAIL/ KTMSG
      N = LEN(NAME)
      DO
        READ(IUNIT, '(A)', IOSTAT=IOS) LINE
        IF( IOS .LT. 0 ) THEN
          KTMSG = 'Error: Premature end of file while reading input'
          KTMSG(LEN_TRIM(KTMSG)+1:) = ' file.'
          RETURN
        ELSE IF( IOS .GT. 0 ) THEN
          KTMSG = 'Error: Unable to read the input file.'
          RETURN
        ENDIF
        DO I = 1, LEN(LINE)
          IF( LINE(I:I) .EQ. CHAR(9) ) LINE(I:I) = ' '
          IF( LINE(I:I) .EQ. CHAR(13) ) LINE(I:I) = ' '
        ENDDO
        IF( LEN_TRIM(LINE) .GT. 0 ) EXIT
      ENDDO
      IF( LEN_TRIM(LINE) .GE. LEN(LINE) ) THEN
        KTMSG = 'Error: A line of the input file is too long.'
        RETURN
      ENDIF
      IBAR = INDEX(LINE, '|', BACK=.TRUE.)
      IF( IBAR .EQ. 0 .OR. .NOT. KTNUMB(LINE(IBAR+1:), X) ) THEN
        KTMSG = 'Error: Unable to read a number from the value column'
        KTMSG(LEN_TRIM(KTMSG)+1:) = ' of input file (the row of '
        KTMSG(LEN_TRIM(KTMSG)+2:) = NAME//' holds "'
        KTMSG(LEN_TRIM(KTMSG)+1:) = TRIM(ADJUSTL(LINE(IBAR+1:)))
        KTMSG(LEN_TRIM(KTMSG)+1:) = '").'
        RETURN
      ENDIF
! The quantity's name begins where Kinetra writes it (column 22), or
! it is the first word after the description's first that is the
! name; a name cut to 21 characters may have its units right after it.
      IFIRST = VERIFY(LINE, ' ')
      IFIRST = IFIRST + INDEX(LINE(IFIRST:), ' ') - 1
      IFOUND = 0
      IF( IBAR .GT. 22 .AND. LINE(21:21) .EQ. ' ' ) THEN
        IF( 22 .GE. IFIRST ) THEN
          IF( KTNAME(LINE(22:IBAR-1), NAME) ) IFOUND = 22
        ENDIF
      ENDIF
      I = IFIRST
      DO WHILE( IFOUND .EQ. 0 .AND. I .LT. IBAR )
        IF( LINE(I:I) .NE. ' ' .AND. LINE(I-1:I-1) .EQ. ' ' ) THEN
          IF( KTNAME(LINE(I:IBAR-1), NAME) ) IFOUND = I
        ENDIF
        I = I + 1
      ENDDO
      IF( IFOUND .EQ. 0 ) THEN
        KTMSG = 'Error: The input file does not hold the row of '
        KTMSG(LEN_TRIM(KTMSG)+2:) = NAME
        KTMSG(LEN_TRIM(KTMSG)+2:) = 'where the program reads it.'
        RETURN
      ENDIF
      UTXT = ' '
      IF( IFOUND + N .LT. IBAR ) UTXT = ADJUSTL(LINE(IFOUND+N:IBAR-1))
      NN = LEN_TRIM(UTXT)
      IF( IMODE .NE. 0 .AND. UTXT .NE. UNITS ) THEN
        ICODE = 0
        IF( IMODE .EQ. 2 ) ICODE = 7
        FFROM = 1.0D0
        FTO = 1.0D0
        DO I = 1, 5
          EFROM(I) = 0.0D0
          ETO(I) = 0.0D0
        ENDDO
        IF( ICODE .EQ. 0 .AND. NN .GT. 0 ) THEN
          CALL KTUTXT(UTXT(1:NN), 0, FFROM, EFROM, ICODE)
        ENDIF
        IF( ICODE .EQ. 0 .AND. LEN_TRIM(UNITS) .GT. 0 ) THEN
          CALL KTUTXT(TRIM(UNITS), 0, FTO, ETO, ICODE)
          IF( ICODE .NE. 0 ) ICODE = 4
        ENDIF
        DO I = 1, 5
          IF( ABS(EFROM(I) - ETO(I)) .GT. 1.0D-7 ) THEN
            IF( ICODE .EQ. 0 ) ICODE = 5
          ENDIF
        ENDDO
        IF( ICODE .EQ. 0 ) THEN
          X = X * (FFROM / FTO)
          IF( .NOT. (ABS(X) .LE. HUGE(X)) ) ICODE = 6
        ENDIF
        IF( ICODE .NE. 0 ) THEN
          KTMSG = 'Error: The units '//UTXT(1:MAX(NN,1))//' of '//NAME
          KTMSG(LEN_TRIM(KTMSG)+1:) = ' in the input file '
          IF( ICODE .EQ. 1 ) THEN
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'are not units the program'
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'knows.'
          ELSE IF( ICODE .EQ. 2 ) THEN
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'read more than one way'
            KTMSG(LEN_TRIM(KTMSG)+2:) = '(write the unit''s whole'
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'name).'
          ELSE IF( ICODE .EQ. 5 .AND. LEN_TRIM(UNITS) .GT. 0 ) THEN
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'are not of the kind of '
            KTMSG(LEN_TRIM(KTMSG)+2:) = TRIM(UNITS)//'.'
          ELSE IF( ICODE .EQ. 5 ) THEN
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'are not of the kind of a'
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'number without units.'
          ELSE IF( ICODE .EQ. 6 ) THEN
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'make its value too large'
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'for a double.'
          ELSE IF( ICODE .EQ. 7 ) THEN
            KTMSG = 'Error: The units of '//NAME
            KTMSG(LEN_TRIM(KTMSG)+1:) = ' in the input file must stay '
            KTMSG(LEN_TRIM(KTMSG)+2:) = TRIM(UNITS(2:))//' (not '
            KTMSG(LEN_TRIM(KTMSG)+2:) = UTXT(1:MAX(NN,1))//').'
          ELSE
            KTMSG(LEN_TRIM(KTMSG)+2:) = 'cannot be read.'
          ENDIF
          RETURN
        ENDIF
      ENDIF
      VALUE = X
      END

! The word at the start of TEXT is NAME (or begins with it, when NAME
! fills its column of 21 characters).
      LOGICAL FUNCTION KTNAME(TEXT, NAME)
      CHARACTER*(*) TEXT, NAME
      INTEGER N
      N = LEN(NAME)
      KTNAME = .FALSE.
      IF( LEN(TEXT) .LT. N ) RETURN
      IF( TEXT(1:N) .NE. NAME ) RETURN
      IF( N .GE. 21 .OR. LEN(TEXT) .EQ. N ) THEN
        KTNAME = .TRUE.
      ELSE
        KTNAME = TEXT(N+1:N+1) .EQ. ' '
      ENDIF
      END

! TEXT (blanks around it) is one whole decimal number, with E or D
! before an exponent, within the range of a double; X is its value.
! "inf", "nan", "1,5", hexadecimal and a number that would be read as
! 0 or beyond the range of a double are no such number.
      LOGICAL FUNCTION KTNUMB(TEXT, X)
      CHARACTER*(*) TEXT
      DOUBLE PRECISION X
      CHARACTER*64 T
      INTEGER I, N, IOS, NDIG, ISTATE
      LOGICAL NONZ
      KTNUMB = .FALSE.
      X = 0.0D0
      IF( LEN_TRIM(ADJUSTL(TEXT)) .GT. 64 ) RETURN
      T = ADJUSTL(TEXT)
      N = LEN_TRIM(T)
      IF( N .EQ. 0 ) RETURN
! States: 0 start, 1 sign, 2 mantissa digits, 3 exponent letter,
! 4 exponent sign, 5 exponent digits.
      ISTATE = 0
      NDIG = 0
      NONZ = .FALSE.
      DO I = 1, N
        IF( T(I:I) .GE. '0' .AND. T(I:I) .LE. '9' ) THEN
          IF( ISTATE .LE. 2 ) THEN
            NDIG = NDIG + 1
            IF( T(I:I) .NE. '0' ) NONZ = .TRUE.
            ISTATE = 2
          ELSE
            ISTATE = 5
          ENDIF
        ELSE IF( T(I:I) .EQ. '+' .OR. T(I:I) .EQ. '-' ) THEN
          IF( ISTATE .EQ. 0 ) THEN
            ISTATE = 1
          ELSE IF( ISTATE .EQ. 3 ) THEN
            ISTATE = 4
          ELSE
            RETURN
          ENDIF
        ELSE IF( T(I:I) .EQ. '.' ) THEN
          IF( ISTATE .GT. 2 .OR. INDEX(T(1:I-1), '.') .GT. 0 ) RETURN
          ISTATE = 2
        ELSE IF( INDEX('EeDd', T(I:I)) .GT. 0 ) THEN
          IF( ISTATE .NE. 2 .OR. NDIG .EQ. 0 ) RETURN
          T(I:I) = 'E'
          ISTATE = 3
        ELSE
          RETURN
        ENDIF
      ENDDO
      IF( NDIG .EQ. 0 .OR. ISTATE .EQ. 3 .OR. ISTATE .EQ. 4 ) RETURN
      READ(T(1:N), *, IOSTAT=IOS) X
      IF( IOS .NE. 0 ) RETURN
      IF( .NOT. (ABS(X) .LE. HUGE(X)) ) RETURN
      IF( X .EQ. 0.0D0 .AND. NONZ ) RETURN
      KTNUMB = .TRUE.
      END

! A and B are the same ignoring case.
      LOGICAL FUNCTION KTSAME(A, B)
      CHARACTER*(*) A, B
      INTEGER I, IA, IB
      KTSAME = .FALSE.
      IF( LEN(A) .NE. LEN(B) ) RETURN
      DO I = 1, LEN(A)
        IA = ICHAR(A(I:I))
        IB = ICHAR(B(I:I))
        IF( IA .GE. 97 .AND. IA .LE. 122 ) IA = IA - 32
        IF( IB .GE. 97 .AND. IB .LE. 122 ) IB = IB - 32
        IF( IA .NE. IB ) RETURN
      ENDDO
      KTSAME = .TRUE.
      END

! The entry of the table that W names (with its case when ICASE is 0,
! else ignoring case), or 0.
      INTEGER FUNCTION KTUFND(W, ICASE)
      CHARACTER*(*) W
      INTEGER ICASE, I, NN, IROW
      CHARACTER*24 UNAME
      DOUBLE PRECISION UF, UE(5)
      LOGICAL KTSAME
      KTUFND = 0
      CALL KTUNIT(0, UNAME, NN, UF, UE)
      DO I = 1, NN
        CALL KTUNIT(I, UNAME, IROW, UF, UE)
        IF( ICASE .EQ. 0 .AND. LEN(W) .EQ. LEN_TRIM(UNAME) ) THEN
          IF( W .EQ. TRIM(UNAME) ) KTUFND = I
        ENDIF
        IF( ICASE .NE. 0 ) THEN
          IF( KTSAME(W, TRIM(UNAME)) ) KTUFND = I
        ENDIF
        IF( KTUFND .NE. 0 ) RETURN
      ENDDO
      END

! One unit name, with or without an SI prefix: ICODE 0 read (FAC, E),
! 1 unknown, 2 read more than one way.
      SUBROUTINE KTUWRD(W, FAC, UE, ICODE)
      CHARACTER*(*) W
      INTEGER ICODE, I, J, KL, N, NN, NP, IROW, IROW0, NR, KTUFND, IE
      DOUBLE PRECISION FAC, UE(5), UF, F0, PF, EX(5)
      CHARACTER*24 UNAME, PNAME, PSYM, FORM
      LOGICAL KTSAME
      N = LEN(W)
      ICODE = 1
      NR = 0
      IROW0 = 0
      F0 = 0.0D0
      IE = KTUFND(W, 0)
      IF( IE .GT. 0 ) THEN
        CALL KTUNIT(IE, UNAME, IROW0, FAC, UE)
        ICODE = 0
        RETURN
      ENDIF
! Every row of that name ignoring case, every prefix (its name ignoring
! case, its symbol with its case) before a row name, and such a row
! name with a plural s.
      CALL KTUNIT(0, UNAME, NN, UF, EX)
      DO I = 1, NN
        CALL KTUNIT(I, UNAME, IROW, UF, EX)
        IF( KTSAME(W, TRIM(UNAME)) ) THEN
          CALL KTUADD(IROW, UF, 1.0D0, EX, NR, IROW0, F0, FAC, UE)
        ENDIF
      ENDDO
      CALL KTUPRE(0, PNAME, PSYM, UF)
      NP = NINT(UF)
      DO I = 1, NP
        CALL KTUPRE(I, PNAME, PSYM, PF)
        DO J = 1, 2
          IF( J .EQ. 1 ) FORM = PNAME
          IF( J .EQ. 2 ) FORM = PSYM
          KL = LEN_TRIM(FORM)
          IF( KL .GE. N ) CYCLE
          IF( J .EQ. 1 .AND. .NOT. KTSAME(W(1:KL), FORM(1:KL)) ) CYCLE
          IF( J .EQ. 2 .AND. W(1:KL) .NE. FORM(1:KL) ) CYCLE
          IE = KTUFND(W(KL+1:N), 1)
          IF( IE .GT. 0 ) THEN
            CALL KTUNIT(IE, UNAME, IROW, UF, EX)
            CALL KTUADD(IROW, UF, PF, EX, NR, IROW0, F0, FAC, UE)
          ENDIF
          IF( W(N:N) .EQ. 's' .AND. N - KL .GT. 1 ) THEN
            IE = KTUFND(W(KL+1:N-1), 1)
            IF( IE .GT. 0 ) THEN
              CALL KTUNIT(IE, UNAME, IROW, UF, EX)
              CALL KTUADD(IROW, UF, PF, EX, NR, IROW0, F0, FAC, UE)
            ENDIF
          ENDIF
        ENDDO
      ENDDO
      IF( NR .EQ. 1 ) ICODE = 0
      IF( NR .GT. 1 ) ICODE = 2
      END

! One more reading of a unit name: NR counts the different ones.
      SUBROUTINE KTUADD(IROW, UF, PF, EX, NR, IROW0, F0, FAC, UE)
      INTEGER IROW, NR, IROW0, I
      DOUBLE PRECISION UF, PF, EX(5), F0, FAC, UE(5)
      IF( NR .GT. 0 .AND. IROW .EQ. IROW0 .AND. PF .EQ. F0 ) RETURN
      NR = NR + 1
      IROW0 = IROW
      F0 = PF
      FAC = UF * PF
      DO I = 1, 5
        UE(I) = EX(I)
      ENDDO
      END

! A units text: names and parenthesised groups, each with an optional
! ^exponent, joined by * and / from left to right.  ICODE 0 read, 1 an
! unknown name, 2 a name read more than one way, 3 any other fault.
      RECURSIVE SUBROUTINE KTUTXT(S, IDEPTH, FAC, UE, ICODE)
      CHARACTER*(*) S
      INTEGER IDEPTH, ICODE, N, IPOS, ICLOSE, IOPEN, ISTART, I, KL, IOS
      DOUBLE PRECISION FAC, UE(5), AF, AE(5), X
      CHARACTER*1 OP
      CHARACTER*62 KTALNM
      KTALNM = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'
      KTALNM(53:) = '0123456789'
      N = LEN(S)
      ICODE = 3
      IF( IDEPTH .GT. 32 .OR. N .EQ. 0 ) RETURN
      IPOS = 1
      OP = ' '
      DO
        IF( IPOS .GT. N ) RETURN
        IF( S(IPOS:IPOS) .EQ. '(' ) THEN
          IOPEN = 0
          ICLOSE = 0
          DO I = IPOS, N
            IF( S(I:I) .EQ. '(' ) IOPEN = IOPEN + 1
            IF( S(I:I) .EQ. ')' ) IOPEN = IOPEN - 1
            IF( S(I:I) .EQ. ')' .AND. IOPEN .EQ. 0 ) THEN
              ICLOSE = I
              EXIT
            ENDIF
          ENDDO
          IF( ICLOSE .EQ. 0 ) RETURN
          IF( ICLOSE .EQ. IPOS + 1 ) RETURN
          CALL KTUTXT(S(IPOS+1:ICLOSE-1), IDEPTH + 1, AF, AE, ICODE)
          IF( ICODE .NE. 0 ) RETURN
          ICODE = 3
          IPOS = ICLOSE + 1
        ELSE
          ISTART = IPOS
          IPOS = IPOS + 1
          DO WHILE( IPOS .LE. N )
            IF( VERIFY(S(IPOS:IPOS), KTALNM) .NE. 0 ) EXIT
            IPOS = IPOS + 1
          ENDDO
          CALL KTUWRD(S(ISTART:IPOS-1), AF, AE, ICODE)
          IF( ICODE .NE. 0 ) RETURN
          ICODE = 3
        ENDIF
        IF( IPOS .LE. N ) THEN
          IF( S(IPOS:IPOS) .EQ. '^' ) THEN
            IPOS = IPOS + 1
            IOPEN = 0
            DO WHILE( IPOS .LE. N )
              IF( S(IPOS:IPOS) .NE. '(' ) EXIT
              IOPEN = IOPEN + 1
              IPOS = IPOS + 1
            ENDDO
            KL = IPOS
            DO WHILE( KL .LE. N )
              IF( INDEX('0123456789.+-eE', S(KL:KL)) .EQ. 0 ) EXIT
              KL = KL + 1
            ENDDO
            IF( KL .EQ. IPOS ) RETURN
            READ(S(IPOS:KL-1), *, IOSTAT=IOS) X
            IF( IOS .NE. 0 .OR. X .EQ. 0.0D0 ) RETURN
            IPOS = KL
            DO WHILE( IOPEN .GT. 0 .AND. IPOS .LE. N )
              IF( S(IPOS:IPOS) .NE. ')' ) EXIT
              IOPEN = IOPEN - 1
              IPOS = IPOS + 1
            ENDDO
            IF( IOPEN .NE. 0 ) RETURN
            AF = AF**X
            DO I = 1, 5
              AE(I) = AE(I) * X
            ENDDO
          ENDIF
        ENDIF
        IF( OP .EQ. ' ' ) THEN
          FAC = AF
          DO I = 1, 5
            UE(I) = AE(I)
          ENDDO
        ELSE IF( OP .EQ. '*' ) THEN
          FAC = FAC * AF
          DO I = 1, 5
            UE(I) = UE(I) + AE(I)
          ENDDO
        ELSE
          FAC = FAC / AF
          DO I = 1, 5
            UE(I) = UE(I) - AE(I)
          ENDDO
        ENDIF
        IF( .NOT. (FAC .GT. 0.0D0 .AND. FAC .LE. HUGE(FAC)) ) RETURN
        IF( IPOS .GT. N ) THEN
          ICODE = 0
          RETURN
        ENDIF
        OP = S(IPOS:IPOS)
        IPOS = IPOS + 1
        IF( OP .NE. '*' .AND. OP .NE. '/' ) RETURN
      ENDDO
      END
