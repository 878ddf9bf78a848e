!***********************************************************************
! KtIntegrator.f (Kinetra program file, copied into generated Fortran)
!
! Variable-step Kutta-Merson integrator: five stages of fourth order
! with the scheme's own error estimate, step halving and doubling under
! an absolute and a relative tolerance.  It is the scheme Kinetra uses
! for its own ODE runs.  No statement is continued and no line is
! longer than 72 columns, so the file compiles as fixed and free form.
!
! CALL KUTTA(EQNS1, N, VAR, T, STEP, ABSERR, RELERR, MODE, *label)
!   MODE 0: start at T: the derivatives are evaluated there.
!   MODE 2: integrate one output interval.  Output points are exact
!           multiples of STEP from the start T of MODE 0, so that they
!           do not drift; T is advanced to the next one.
!   MODE 1: integrate the last, shorter interval: from T over STEP
!           (the rest to the final time); T becomes T + STEP.
!   On failure the alternate return is taken, with KTCODE (COMMON/
!   KTSTOP/) saying why: 1 invalid parameters, 3 a derivative failed,
!   4 the step would fall below its minimum, 5 the step no longer
!   changes T.  KTPVAL is 0 when the derivatives at the point T is
!   at could be evaluated (else nothing of that point can be written).
! EQNS1(T, VAR, VARp, BOUNDARY) evaluates the derivatives; BOUNDARY is
! 1 at output points (the start included), else 0.  It reports a
! failure by a text in KTMSG (COMMON/KTFAIL/), which ends the
! integration; KTTIME (COMMON/KTSTOP/) is then the T it was given.
!***********************************************************************
! No failure is known before the program reports one.
      BLOCK DATA KTBLKD
      CHARACTER*240 KTMSG
      COMMON/KTFAIL/ KTMSG
      DATA KTMSG /' '/
      END

      SUBROUTINE KUTTA(EQNS1, N, VAR, T, STEP, ABSERR, RELERR, MODE, *)
      IMPLICIT DOUBLE PRECISION (A - H, O - Z)
      INTEGER N, MODE, ICODE, KOUT, KTCODE, KTPVAL
      DOUBLE PRECISION KTTIME
      COMMON/KTSTOP/ KTTIME, KTCODE, KTPVAL
      EXTERNAL EQNS1
      DIMENSION VAR(N)
      DIMENSION W(N,5)
      SAVE TSTART, H, KOUT, HMIN
      DATA TSTART, H, KOUT, HMIN /0.0D0, 0.0D0, 0, 0.0D0/
      ICODE = 0
      IF( MODE .EQ. 0 ) THEN
        IF( .NOT.(ABSERR .GT. 0.0D0) ) GOTO 9001
        IF( .NOT.(RELERR .GE. 0.0D0) ) GOTO 9001
        IF( STEP .EQ. 0.0D0 ) GOTO 9001
        TSTART = T
        H = STEP
        HMIN = 1.0D-7*STEP
        KOUT = 0
        AINTVL = 0.0D0
        TOUT = T
      ELSE IF( MODE .EQ. 1 ) THEN
        TOUT = T + STEP
        AINTVL = STEP
        IF( ABS(AINTVL) .LT. ABS(H) ) H = AINTVL
        IF( AINTVL .EQ. 0.0D0 ) ICODE = 5
      ELSE
        KOUT = KOUT + 1
        TOUT = TSTART + DBLE(KOUT)*STEP
        AINTVL = TOUT - T
        IF( ABS(H) .GE. 0.99D0*ABS(STEP) ) H = STEP
        IF( AINTVL .EQ. 0.0D0 ) ICODE = 5
      ENDIF
      IF( ICODE .EQ. 0 ) THEN
        CALL KTKMIV(EQNS1,N,VAR,T,AINTVL,H,HMIN,ABSERR,RELERR,W,ICODE)
      ENDIF
      IF( ICODE .EQ. 0 .AND. MODE .NE. 0 ) T = TOUT
      IF( ICODE .EQ. 0 ) RETURN
! The program says what failed, in the words of its problem.
      KTCODE = ICODE
      RETURN 1
9001  KTCODE = 1
      RETURN 1
      END

!***********************************************************************
! One output interval of length AINTVL from T (0: only the derivatives
! at T are refreshed).  H is the step carried from interval to interval.
!***********************************************************************
      SUBROUTINE KTKMIV(EQNS1,N,Y,T,AINTVL,H,HMIN,ABSERR,RELERR,W,ICODE)
      IMPLICIT DOUBLE PRECISION (A - H, O - Z)
      INTEGER N, ICODE, IFIN, IRED
      EXTERNAL EQNS1
      DIMENSION Y(N), W(N,5)
      ICODE = 0
      IF( AINTVL .NE. 0.0D0 ) THEN
        PROG = 0.0D0
        S = H
        IF( ABS(1.1D0*S) .GT. ABS(AINTVL) ) S = AINTVL
100     GIVEN = S
        SUGG = S
        CALL KTKMST(EQNS1,N,Y,T,S,SUGG,HMIN,ABSERR,RELERR,W,1,ICODE)
        IF( ICODE .NE. 0 ) RETURN
        T = T + S
        PROG = PROG + S
        IFIN = 0
        IF( ABS(HMIN + PROG) .GT. ABS(AINTVL) ) IFIN = 1
        IRED = 0
        IF( S .NE. GIVEN ) IRED = 1
        IF( ABS(H) .LT. ABS(SUGG) ) IRED = 1
        IF( IFIN .EQ. 0 .OR. IRED .EQ. 1 ) THEN
          S = SUGG
          IF( ABS(SUGG) .GT. ABS(AINTVL) ) S = AINTVL
          H = S
        ENDIF
        IF( IFIN .EQ. 0 ) THEN
          IF( ABS(1.1D0*S + PROG) .GT. ABS(AINTVL) ) S = AINTVL - PROG
          GOTO 100
        ENDIF
      ENDIF
      CALL KTKMST(EQNS1,N,Y,T,S,SUGG,HMIN,ABSERR,RELERR,W,0,ICODE)
      RETURN
      END

!***********************************************************************
! One step of size S from (X, Y) when ISTEP is 1 (S may be halved; on
! success Y is advanced and SUGG holds the next step), or only the
! derivatives at X when ISTEP is 0.  ICODE: 0 success, 3 derivative
! failed, 4 step below HMIN, 5 step no longer changes X.
!***********************************************************************
      SUBROUTINE KTKMST(EQNS1,N,Y,X,S,SUGG,HMIN,ABSE,RELE,W,ISTEP,IC)
      IMPLICIT DOUBLE PRECISION (A - H, O - Z)
      INTEGER N, ISTEP, IC, I, IBND, KTCODE, KTPVAL
      DOUBLE PRECISION KTTIME
      COMMON/KTSTOP/ KTTIME, KTCODE, KTPVAL
      EXTERNAL EQNS1
      DIMENSION Y(N), W(N,5)
      IBND = 1 - ISTEP
      CALL KTKMDV(EQNS1,N,X,Y,W(1,1),IBND,IC)
      KTPVAL = IC
      IF( IC .NE. 0 .OR. ISTEP .EQ. 0 ) RETURN
      IF( S .EQ. 0.0D0 ) RETURN
      H = S
200   IF( X + 0.1D0*H .EQ. X ) THEN
        IC = 5
        GOTO 290
      ENDIF
      H3 = H/3.0D0
      DO 210 I = 1, N
        W(I,4) = Y(I) + H3*W(I,1)
210   CONTINUE
      CALL KTKMDV(EQNS1,N,X + H3,W(1,4),W(1,2),0,IC)
      IF( IC .NE. 0 ) GOTO 290
      DO 220 I = 1, N
        W(I,4) = Y(I) + (H/6.0D0)*(W(I,1) + W(I,2))
220   CONTINUE
      CALL KTKMDV(EQNS1,N,X + H3,W(1,4),W(1,2),0,IC)
      IF( IC .NE. 0 ) GOTO 290
      DO 230 I = 1, N
        W(I,4) = Y(I) + (H/8.0D0)*(W(I,1) + 3.0D0*W(I,2))
230   CONTINUE
      CALL KTKMDV(EQNS1,N,X + H/2.0D0,W(1,4),W(1,3),0,IC)
      IF( IC .NE. 0 ) GOTO 290
      DO 240 I = 1, N
        W(I,4) = Y(I) + (H/2.0D0)*(W(I,1) - 3.0D0*W(I,2) + 4.0D0*W(I,3))
240   CONTINUE
      CALL KTKMDV(EQNS1,N,X + H,W(1,4),W(1,2),0,IC)
      IF( IC .NE. 0 ) GOTO 290
      ELARG = 0.0D0
      IF( N .GT. 0 ) ELARG = -1.0D0
      DO 250 I = 1, N
        W(I,5) = Y(I) + (H/6.0D0)*(W(I,1) + 4.0D0*W(I,3) + W(I,2))
        SCALE = MAX( RELE*ABS(W(I,5)), ABSE )
        E = 0.2D0*ABS(W(I,5) - W(I,4))/SCALE
        IF( .NOT.(E .LE. HUGE(E)) ) E = HUGE(E)
        IF( E .GT. ELARG ) ELARG = E
250   CONTINUE
      IF( ELARG .GE. 1.0D0 ) THEN
        IF( ABS(HMIN) .GE. ABS(H/2.0D0) ) THEN
          IC = 4
          GOTO 290
        ENDIF
        H = H/2.0D0
        GOTO 200
      ENDIF
      DO 260 I = 1, N
        Y(I) = W(I,5)
260   CONTINUE
      S = H
      SUGG = 2.0D0*H
      IF( ELARG .GE. 1.0D0/64.0D0 ) SUGG = H
      RETURN
! The step was not taken: the derivatives are refreshed at X itself.
290   CALL KTKMDV(EQNS1,N,X,Y,W(1,1),0,KTPVAL)
      RETURN
      END

!***********************************************************************
! One derivative evaluation; a value that is not finite is a failure.
!***********************************************************************
      SUBROUTINE KTKMDV(EQNS1,N,X,Y,DYDX,IBND,ICODE)
      IMPLICIT DOUBLE PRECISION (A - H, O - Z)
      INTEGER N, IBND, ICODE, I, KTCODE, KTPVAL
      DOUBLE PRECISION KTTIME
      CHARACTER*240 KTMSG, KEPT
      COMMON/KTFAIL/ KTMSG
      COMMON/KTSTOP/ KTTIME, KTCODE, KTPVAL
      EXTERNAL EQNS1
      DIMENSION Y(N), DYDX(N)
      ICODE = 0
      KEPT = KTMSG
      KTMSG = ' '
      CALL EQNS1(X, Y, DYDX, IBND)
      DO 310 I = 1, N
        IF( .NOT.(ABS(DYDX(I)) .LE. HUGE(X)) ) ICODE = 3
310   CONTINUE
! A failure the equations report in this call ends the integration;
! the first one reported is kept, with the point where it was.
      IF( KTMSG .NE. ' ' ) ICODE = 3
      IF( KEPT .NE. ' ' ) THEN
        KTMSG = KEPT
      ELSE IF( KTMSG .NE. ' ' ) THEN
        KTTIME = X
      ENDIF
      RETURN
      END
